#include "render/ProgramCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/File.h"

namespace Render {

namespace {

// A kept program: this tag, the length of its key, the driver's binary format, a checksum of the
// binary, the key itself (compared whole: the file's name is only a hash of it), then the binary.
[[maybe_unused]] constexpr char kTag[8] = {'M', 'H', 'P', 'R', 'O', 'G', '0', '2'};
struct Header {
    char tag[8];
    std::uint64_t keyBytes;
    std::uint64_t format;
    std::uint64_t checksum;
};
// Far above what a driver makes of our programs (some 10 kB each): a larger file is not one of ours.
// (This and the tag go unused on the web, which keeps no programs.)
[[maybe_unused]] constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

// Not cryptographic (the folder is the user's own): it only has to notice a cut or damaged file.
std::uint64_t Checksum(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

bool HasBinaryFormats() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder) {
    if (folder.empty() || !HasBinaryFormats()) return;
    folder_ = std::move(folder);
    driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n';
}

std::string ProgramCache::KeyOf(const std::string& sources) const {
    return driver_ + sources;
}

std::filesystem::path ProgramCache::FileOf(const std::string& key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(Checksum(key)));
    return folder_ / name;
}

bool ProgramCache::Load([[maybe_unused]] const std::string& sources, [[maybe_unused]] GLuint program) {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (!enabled()) return false;
    const std::string key = KeyOf(sources);
    std::vector<std::uint8_t> file;
    if (Engine::File::ReadAllBytes(FileOf(key).string(), file, kMaxFileBytes) || file.size() < sizeof(Header))
        return false;
    // Only what is whole and made for this key goes to the driver.
    Header header{};
    std::memcpy(&header, file.data(), sizeof header);
    const std::string_view rest(reinterpret_cast<const char*>(file.data()) + sizeof header,
                                file.size() - sizeof header);
    if (std::memcmp(header.tag, kTag, sizeof kTag) != 0 || header.keyBytes != key.size() ||
        rest.size() <= key.size() || rest.substr(0, key.size()) != key)
        return false;
    const std::string_view binary = rest.substr(key.size());
    if (Checksum(binary) != header.checksum) return false;
    glProgramBinary(program, static_cast<GLenum>(header.format), binary.data(),
                    static_cast<GLsizei>(binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    ++loads_;
    return true;
#endif
}

void ProgramCache::Store([[maybe_unused]] const std::string& sources, [[maybe_unused]] GLuint program) {
#ifndef __EMSCRIPTEN__
    if (!enabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    const std::string key = KeyOf(sources);
    const std::size_t start = sizeof(Header) + key.size();
    if (length <= 0 || start + static_cast<std::size_t>(length) > kMaxFileBytes) return;
    std::string file(start + static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, file.data() + start);
    if (written <= 0) return;
    file.resize(start + static_cast<std::size_t>(written));
    Header header{};
    std::memcpy(header.tag, kTag, sizeof kTag);
    header.keyBytes = key.size();
    header.format = format;
    header.checksum = Checksum(std::string_view(file).substr(start));
    std::memcpy(file.data(), &header, sizeof header);
    file.replace(sizeof header, key.size(), key);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || Engine::File::WriteAtomically(FileOf(key).string(), file)) return;
    ++stores_;
#endif
}

}  // namespace Render
