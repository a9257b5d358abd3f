#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace Engine {

// Another program started by its argument vector, never through a shell (Application::OpenURL).
struct SpawnResult {
    bool started = false;
    pid_t child = -1;   // to reap with waitpid; -1 when there is no process to reap
    std::string error;  // why it did not start
};

// posix_spawnp on a PC (ProcessSpawn.cpp). A page starts no programs: there the address opener
// ("xdg-open URL") opens the address in a new browser tab, and anything else fails
// (web/ProcessSpawnBrowser.cpp).
SpawnResult SpawnProgram(const std::vector<std::string>& arguments);

}  // namespace Engine
