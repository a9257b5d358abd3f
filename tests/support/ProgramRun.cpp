/*
 * Hands a command line to the shell through popen, reads its merged output until end of file, then
 * takes the exit code from pclose.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace Testing {

ProgramRun Execute(const std::string& command) {
    ProgramRun run{-1, {}};
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = ::pclose(pipe);
    // A shell ended by a signal has no exit code and gives -1, the value a failed popen returns.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace Testing
