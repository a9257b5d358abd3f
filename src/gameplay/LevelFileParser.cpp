/*
 * Turns a level's two texts into number lists by cutting them at a separator and parsing each
 * piece on its own. ForEachPiece feeds the pieces to ParseFloat or ParseInt, which trim them and
 * return nothing unless the whole piece is a number. Values are appended, so what the caller's
 * vector already holds stays. A skipped piece leaves no gap: the values after it move up one
 * index.
 */
#include "gameplay/LevelFileParser.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <system_error>

namespace {

bool IsSpace(char c) {
    // A plain char can be negative, and isspace is undefined for negative values other than EOF,
    // hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view piece) {
    while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
    return piece;
}

// Drops one leading '+' (from_chars takes only '-'); false when a second sign follows.
bool DropPlus(std::string_view& piece) {
    if (piece.empty() || piece.front() != '+') return true;
    piece.remove_prefix(1);
    // Turns "+5" into "5" and refuses "+-5"; "++5" keeps one plus, which the number parse then
    // rejects.
    return piece.empty() || piece.front() != '-';
}

// Digits with an optional fraction (at least one digit in all) and an optional exponent; nothing else,
// so that "inf", "nan" and hexadecimal forms are not numbers.
bool IsDecimal(std::string_view piece) {
    std::size_t i = piece.starts_with('-') ? 1 : 0;
    std::size_t digits = 0;
    for (; i < piece.size() && IsDigit(piece[i]); ++i) ++digits;
    if (i < piece.size() && piece[i] == '.')
        for (++i; i < piece.size() && IsDigit(piece[i]); ++i) ++digits;
    // Accepts "5." and ".5", but not a lone ".".
    if (digits == 0) return false;
    if (i < piece.size() && (piece[i] == 'e' || piece[i] == 'E')) {
        ++i;
        if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < piece.size() && IsDigit(piece[i]); ++i) ++exponentDigits;
        // An exponent mark needs digits after it: "1e" and "1e+" fail, "1e-3" passes.
        if (exponentDigits == 0) return false;
    }
    // Leftover characters, as in "1.5s", make the piece no number.
    return i == piece.size();
}

std::optional<float> ParseFloat(std::string_view piece) {
    piece = Trim(piece);
    if (!DropPlus(piece) || !IsDecimal(piece)) return std::nullopt;
    float value = 0.0f;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Catches values out of range such as "1e50", which pass IsDecimal.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view piece) {
    piece = Trim(piece);
    if (!DropPlus(piece)) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be used up, so "1.5" or "2a" gives nothing instead of 1 or 2.
    if (error != std::errc() || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
    return value;
}

// Calls `take` with every piece of `text` between separators.
template <class F>
void ForEachPiece(std::string_view text, char separator, F&& take) {
    while (true) {
        std::size_t end = text.find(separator);
        // Without a further separator `end` is npos and substr takes the rest. "1#2#" gives "1",
        // "2" and an empty piece, which both parsers reject.
        take(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

void LevelFileParser::AppendBeatTimes(std::string_view text, std::vector<float>& times) {
    ForEachPiece(text, '#', [&](std::string_view piece) {
        if (auto value = ParseFloat(piece)) times.push_back(*value);
    });
}

void LevelFileParser::AppendPlatformTypes(std::string_view text, std::vector<int>& codes) {
    ForEachPiece(text, '\n', [&](std::string_view piece) {
        if (auto value = ParseInt(piece)) codes.push_back(*value);
    });
}
