#pragma once
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// Imports a player's music file by running songtool's importer as a child process (the tracker and its
// libraries stay out of the game itself): `songtool import FILE --name NAME --data FOLDER`, its progress
// read from the bar it draws on its error output, its last "error:" line the message of a failure.
// One import at a time; the destructor stops a running one and waits for its thread.
class SongImportRunner {
public:
    // `songtool`: the program's path; `dataFolder`: the game's persistent data folder.
    SongImportRunner(std::string songtool, std::string dataFolder);
    ~SongImportRunner();
    SongImportRunner(const SongImportRunner&) = delete;
    SongImportRunner& operator=(const SongImportRunner&) = delete;

    // Makes this runner the game's importer (SongImports).
    void Install();
    // The songtool program beside the game's build, or empty when there is none.
    static std::string FindSongtool();

private:
    void Run(const std::string& path, const std::function<void(double)>& progress,
             const std::function<void(const std::string&)>& done);

    std::string songtool_, dataFolder_;
    std::thread worker_;
    std::atomic<pid_t> child_{0};
};
