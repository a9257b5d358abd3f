#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// A line of a substitute's script that cannot be used; `line` counts from 1 (0: the file itself).
class ScriptLineError : public std::runtime_error {
public:
    ScriptLineError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// The words of one script line, read from the front. The scripts of the substitutes share this form:
// one answer a line, words separated by blanks, "#" to the end of a line is a comment.
class ScriptWords {
public:
    ScriptWords(int line, std::vector<std::string> words) : line_(line), words_(std::move(words)) {}

    int line() const { return line_; }
    bool empty() const { return next_ >= words_.size(); }
    // The next word, without taking it; empty at the end.
    std::string_view Peek() const;
    std::string Take();
    // Takes the next word when it is `word`.
    bool TakeIf(std::string_view word);
    // The next word as a number from 0 to `most`; `what` names it in the error.
    double TakeSeconds(std::string_view what, double most = 86400.0);
    int TakeInt(std::string_view what, int least, int most);
    [[noreturn]] void Fail(const std::string& message) const;

private:
    int line_;
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

// The lines of `text` that hold words, in order.
std::vector<ScriptWords> SplitScript(std::string_view text);
// The text of a script file; a ScriptLineError at line 0 when it cannot be read or is over 1 MB.
std::string ReadScriptFile(const std::string& path);

}  // namespace Sdk
