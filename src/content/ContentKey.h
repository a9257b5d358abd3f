#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvale::Content {

// The content pass phrase and salt, shared with the tool that writes content files. Read from a key
// file: {"passphrase": "<22 ASCII characters>", "salt": "<16 hexadecimal digits>"}.
struct ContentKey {
    static constexpr std::size_t kPassphraseLength = 22;

    std::string passphrase;
    std::array<std::uint8_t, 8> salt{};

    // Throw std::runtime_error naming what is wrong; the messages never hold the key's values.
    static ContentKey Parse(std::string_view json);
    static ContentKey Load(const std::string& path);
};

}  // namespace Quorvale::Content
