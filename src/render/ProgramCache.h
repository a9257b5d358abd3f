#pragma once
#include "render/Gl.h"

#include <filesystem>
#include <string>

namespace Render {

// Linked programs kept as the driver's own binaries in a folder, one file per program: a later start
// loads them instead of compiling GLSL, which spares the time and the memory the driver's compiler
// takes (with Mesa's software GL, some 8 MB that stay for the life of the process). The file is found
// by what the program is made of, the GL's vendor, renderer and version included; one the driver
// rejects (an updated driver) or that does not read back whole is compiled again and replaced.
// Without a folder, or where GL offers no program binaries (WebGL; Mesa with its own shader cache
// switched off), nothing is kept.
class ProgramCache {
public:
    explicit ProgramCache(std::filesystem::path folder);

    // Fills `program` from the binary kept for `sources` (the stages' full texts, in order); false
    // when there is none or the driver would not take it (the program is then left unlinked).
    bool Load(const std::string& sources, GLuint program);
    // Keeps the binary of the linked `program` made of `sources`. A folder that cannot be written only
    // means compiling next time.
    void Store(const std::string& sources, GLuint program);

    bool enabled() const { return !folder_.empty(); }
    int loads() const { return loads_; }
    int stores() const { return stores_; }

private:
    // What a program is made of, the GL that made it included: different drivers, different files.
    std::string KeyOf(const std::string& sources) const;
    std::filesystem::path FileOf(const std::string& key) const;

    std::filesystem::path folder_;
    std::string driver_;
    int loads_ = 0, stores_ = 0;
};

}  // namespace Render
