/*
 * Turns the text of a JSON key file into a checked pass phrase and an 8-byte salt. Load reads the
 * file and hands its text to Parse, which stops at the first problem with a std::runtime_error, so
 * a caller gets a complete key or none. Fields other than the two it looks up are ignored.
 */
#include "content/ContentKey.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"

namespace Quorvale::Content {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A missing field and one of another type give the same error. Testing the type first keeps get
// from throwing the library's own exception, which is not a std::runtime_error.
std::string StringField(const nlohmann::json& json, const char* name) {
    auto found = json.find(name);
    if (found == json.end() || !found->is_string())
        throw std::runtime_error(std::string("Content key: \"") + name + "\" must be a string");
    return found->get<std::string>();
}

}  // namespace

ContentKey ContentKey::Parse(std::string_view text) {
    // The parser's messages never quote the text, which holds the secrets.
    nlohmann::json json;
    try {
        json = Engine::JsonUtility::Parse(text);
    } catch (const Engine::JsonDepthException& e) {
        throw std::runtime_error(std::string("Content key: ") + e.what());
    } catch (const Engine::JsonException&) {
        throw std::runtime_error("Content key: not a JSON object");
    }
    if (!json.is_object()) throw std::runtime_error("Content key: not a JSON object");

    ContentKey key;
    key.passphrase = StringField(json, "passphrase");
    if (key.passphrase.size() != kPassphraseLength)
        throw std::runtime_error("Content key: the pass phrase must be 22 characters");
    // With ASCII alone, the 22 bytes counted above are also 22 characters. The cast matters where
    // char is signed: bytes above 0x7F would be negative there and pass the comparison.
    for (char c : key.passphrase)
        if (static_cast<unsigned char>(c) > 0x7F)
            throw std::runtime_error("Content key: the pass phrase must be ASCII");

    std::string salt = StringField(json, "salt");
    // The exact length keeps the loop's indices in range: the last pair is read at 14 and 15.
    if (salt.size() != 2 * key.salt.size())
        throw std::runtime_error("Content key: the salt must be 16 hexadecimal digits");
    for (std::size_t i = 0; i < key.salt.size(); ++i) {
        int high = HexDigit(salt[2 * i]);
        int low = HexDigit(salt[2 * i + 1]);
        if (high < 0 || low < 0)
            throw std::runtime_error("Content key: the salt must be 16 hexadecimal digits");
        // The first digit of a pair is the high half: "3f" gives 3 << 4 | 15 = 63.
        key.salt[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return key;
}

ContentKey ContentKey::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // A true result means the read failed.
    if (Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kSmallText))
        throw std::runtime_error("Content key: cannot read " + path);
    return Parse(std::string(bytes.begin(), bytes.end()));
}

}  // namespace Quorvale::Content
