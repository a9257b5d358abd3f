/*
 * Turns bytes into Base64 or hexadecimal text, and Base64 text back into bytes. Both Base64
 * directions pass 24 bits at a time through an integer, three bytes against four characters, and
 * treat a shorter last group after the loop. Nothing is kept between calls, and malformed text
 * ends in a CryptoError.
 */
#include "engine/platform/Crypto.h"

namespace Engine::Crypto {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(ByteView data) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // The bytes 4D 61 6E make 0x4D616E, whose six-bit parts 19, 22, 5 and 46 give "TWFu".
        const std::uint32_t triple = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        text += kBase64Alphabet[(triple >> 18) & 63];
        text += kBase64Alphabet[(triple >> 12) & 63];
        text += kBase64Alphabet[(triple >> 6) & 63];
        text += kBase64Alphabet[triple & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and missing ones count as zero. The single byte 4D gives 19
        // and 16, so "TQ==".
        const std::uint32_t triple = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        text += kBase64Alphabet[(triple >> 18) & 63];
        text += kBase64Alphabet[(triple >> 12) & 63];
        text += rest == 2 ? kBase64Alphabet[(triple >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// Strict RFC 4648 decoding: whole quantums only, padding only at the end, and the bits that padding
// leaves over must be zero so that every byte sequence has exactly one accepted text.
Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    // The size is at least 4 here, so the last but one character exists. An '=' further forward
    // stays among the data characters and fails the alphabet check.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t accumulator = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const int value = Base64Value(text[i]);
        if (value < 0) throw CryptoError("Base64 text has a character outside the alphabet");
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            bytes.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
        }
    }
    if (padding == 1) {
        // Three characters hold 18 bits: two bytes and 2 spare bits.
        if ((accumulator & 0x3) != 0) throw CryptoError("Base64 text has non-zero padding bits");
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    } else if (padding == 2) {
        // Two characters hold 12 bits: one byte and 4 spare bits. "TQ==" gives 0x4D0 and so 4D;
        // "TR==" gives 0x4D1 and is refused.
        if ((accumulator & 0xF) != 0) throw CryptoError("Base64 text has non-zero padding bits");
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    }
    return bytes;
}

std::string ToHex(ByteView data, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace Engine::Crypto
