/*
 * Locates the data folder by trying an environment variable, then the program's folder and its
 * parents, then a relative fallback.
 */
#include "engine/platform/PackagedDataFolder.h"

#include <cstdlib>
#include <system_error>

namespace Engine {

std::filesystem::path PackagedDataFolder::ExecutableFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path PackagedDataFolder::FindFrom(const std::filesystem::path& start) {
    std::error_code error;
    for (std::filesystem::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        std::filesystem::path candidate = folder / "assets";
        // The error-code overload makes a folder that cannot be examined count as no match instead
        // of throwing.
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        // The parent of "/" is "/" itself, so without this stop an absolute path would loop
        // forever.
        if (folder == folder.root_path()) break;
    }
    return {};
}

std::filesystem::path PackagedDataFolder::Default() {
    // An empty variable counts as unset; a set one is taken without checking that the folder
    // exists.
    if (const char* named = std::getenv("MOLEHOP_ASSETS"); named && *named) return named;
    if (auto found = FindFrom(ExecutableFolder()); !found.empty()) return found;
    return "assets";
}

}  // namespace Engine
