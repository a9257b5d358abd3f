/*
 * Starts a program, looked up through PATH, with this process's environment, and hands back its
 * process id or the reason it did not start.
 */
#include "engine/platform/ProcessSpawn.h"

#include <spawn.h>

#include <cstring>

extern char** environ;

namespace Engine {

SpawnResult SpawnProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    SpawnResult result;
    // posix_spawnp returns the error number itself, so rc, not errno, is given to strerror.
    int rc = ::posix_spawnp(&result.child, argv[0], nullptr, nullptr, argv.data(), environ);
    result.started = rc == 0;
    if (rc != 0) {
        result.child = -1;
        result.error = std::strerror(rc);
    }
    return result;
}

}  // namespace Engine
