/*
 * Turns a script's text into numbered lines of words and reads those words with checks.
 * ReadScriptFile gives the text, SplitScript cuts it into one ScriptWords per line that holds
 * words, and the caller takes words from the front. Unusable input ends in a ScriptLineError
 * carrying the line's number, or 0 for the file.
 */
#include "sdk/common/ScriptLines.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Sdk {

namespace {

constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

}  // namespace

std::string_view ScriptWords::Peek() const {
    return empty() ? std::string_view() : std::string_view(words_[next_]);
}

std::string ScriptWords::Take() {
    if (empty()) Fail("the line ends too early");
    return words_[next_++];
}

bool ScriptWords::TakeIf(std::string_view word) {
    // At the end Peek gives empty text, so a non-empty `word` cannot match and next_ stays in
    // range.
    if (Peek() != word) return false;
    ++next_;
    return true;
}

double ScriptWords::TakeSeconds(std::string_view what, double most) {
    // A missing word stays empty instead of going through Take, so the error can name the value
    // wanted and its range.
    std::string word = empty() ? std::string() : Take();
    std::size_t used = 0;
    double value = -1.0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use: "5s" gives used = 1 against a size of 2 and
    // fails. "nan" and "inf" parse whole, so isfinite has to refuse them.
    if (word.empty() || used != word.size() || !std::isfinite(value) || value < 0.0 || value > most)
        Fail(std::string(what) + " must be a number of seconds from 0 to " + std::to_string(int(most)) +
             (word.empty() ? "" : ", not '" + word + "'"));
    return value;
}

int ScriptWords::TakeInt(std::string_view what, int least, int most) {
    std::string word = empty() ? std::string() : Take();
    std::size_t used = 0;
    long value = least - 1L;
    try {
        value = std::stol(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (word.empty() || used != word.size() || value < least || value > most)
        Fail(std::string(what) + " must be a whole number from " + std::to_string(least) + " to " +
             std::to_string(most) + (word.empty() ? "" : ", not '" + word + "'"));
    return static_cast<int>(value);
}

void ScriptWords::Fail(const std::string& message) const {
    throw ScriptLineError(line_, message);
}

std::vector<ScriptWords> SplitScript(std::string_view text) {
    std::vector<ScriptWords> lines;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are dropped, so errors give the line's place in
        // the text.
        ++number;
        if (auto comment = line.find('#'); comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        std::vector<std::string> found;
        for (std::string word; words >> word;) found.push_back(word);
        if (!found.empty()) lines.emplace_back(number, std::move(found));
    }
    return lines;
}

std::string ReadScriptFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw ScriptLineError(0, "not a file that can be read");
    // When the size cannot be had, file_size returns the largest uintmax_t, so that case is
    // refused here too.
    if (std::filesystem::file_size(path, error) > kMaxScriptBytes)
        throw ScriptLineError(0, "larger than 1 MB: not a script");
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) throw ScriptLineError(0, "cannot be read");
    return text;
}

}  // namespace Sdk
