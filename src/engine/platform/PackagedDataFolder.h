#pragma once
#include <filesystem>

namespace Engine {

// Where the packaged, read-only data folder (the "streaming assets") is found when nothing names it.
// The build stages it as `<build dir>/assets/` and an installed game ships it beside or above its
// programs, so no path of the machine that built a binary is baked into it.
class PackagedDataFolder {
public:
    // The folder of the running program (from /proc/self/exe); empty when it cannot be told.
    static std::filesystem::path ExecutableFolder();
    // The first `assets/` folder in `start` or one of its parents; empty when there is none.
    static std::filesystem::path FindFrom(const std::filesystem::path& start);
    // $MOLEHOP_ASSETS when set, else FindFrom(ExecutableFolder()), else "assets" (in the working folder).
    static std::filesystem::path Default();
};

}  // namespace Engine
