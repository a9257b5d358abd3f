/*
 * Runs songtool as a child process on a worker thread and turns its error output into progress
 * calls and a final result. Install gives SongImports a callback that starts Run on that thread;
 * Run spawns the child, reads the pipe to its end, then collects the exit status. Progress and
 * result are delivered on the worker thread, and an empty result means success.
 */
#include "app/SongImportRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "gameplay/catalogue/SongImports.h"

extern char** environ;

namespace fs = std::filesystem;

SongImportRunner::SongImportRunner(std::string songtool, std::string dataFolder)
    : songtool_(std::move(songtool)), dataFolder_(std::move(dataFolder)) {}

SongImportRunner::~SongImportRunner() {
    // The callback is withdrawn first. SIGTERM then ends a running child, which lets Run's read
    // loop finish, and the join comes last because destroying a joinable std::thread ends the
    // program.
    SongImports::SetImporter({});
    if (pid_t child = child_.load()) ::kill(child, SIGTERM);
    if (worker_.joinable()) worker_.join();
}

std::string SongImportRunner::FindSongtool() {
#ifdef MOLEHOP_SONGTOOL
    std::error_code ignored;
    if (fs::is_regular_file(MOLEHOP_SONGTOOL, ignored)) return MOLEHOP_SONGTOOL;
#endif
    return {};
}

void SongImportRunner::Install() {
    SongImports::SetImporter([this](const std::string& path, std::function<void(double)> progress,
                                    std::function<void(const std::string&)> done) {
        // A finished thread stays joinable until joined, and assigning over it would end the
        // program.
        if (worker_.joinable()) worker_.join();  // the one before has finished: SongImports allows one
        worker_ = std::thread([this, path, progress, done] { Run(path, progress, done); });
    });
}

void SongImportRunner::Run(const std::string& path, const std::function<void(double)>& progress,
                           const std::function<void(const std::string&)>& done) {
    std::string name = fs::path(path).stem().string();
    std::vector<std::string> args{songtool_, "import", path, "--name", name, "--data", dataFolder_};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return done("cannot start the importer");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    int spawned = posix_spawn(&child, songtool_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return done("cannot start the importer " + songtool_);
    }
    child_ = child;

    // The bar ends with "NN%"; a failure is one line "error: MESSAGE".
    std::string line, error;
    char buffer[256];
    // `line` lives across reads, so text split between two buffers is joined again. The loop ends
    // once no write end is open, which is why the parent closes its own copy after spawning.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == '%') {
                // Takes the digits just before the '%': a line ending in " 42" gives 0.42. With no
                // digits there, nothing is reported.
                std::size_t digits = line.find_last_not_of("0123456789");
                std::string number = line.substr(digits == std::string::npos ? 0 : digits + 1);
                if (!number.empty()) progress(std::stoi(number) / 100.0);
            }
            if (c == '\n' || c == '\r') {
                if (line.rfind("error: ", 0) == 0) error = line.substr(7);
                line.clear();
            } else {
                line += c;
            }
        }
    }
    // A last line without a newline is still in `line` when the pipe ends.
    if (line.rfind("error: ", 0) == 0) error = line.substr(7);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    child_ = 0;
    // A child ended by a signal counts as a failure, just like a nonzero exit code.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return done("");
    done(error.empty() ? "the importer stopped before it was done" : error);
}
