/*
 * Supplies one fixed content key to the tests, as JSON text and as a parsed object, and a helper
 * that writes text files.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentKey.h"

namespace Testing {

// The tests' own content key (not the game's).
inline constexpr const char* kTestKeyJson =
    R"({"passphrase": "TestPassphrase-0123456", "salt": "0011223344556677"})";

inline Quorvale::Content::ContentKey TestKey() {
    return Quorvale::Content::ContentKey::Parse(kTestKeyJson);
}

inline std::string WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

}  // namespace Testing
