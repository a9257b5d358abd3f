#pragma once
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {
class Runtime;
}  // namespace Engine

// A file of scripted input that cannot be read or holds a line that is not an action.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    // The line at fault; 0 for the whole file.
    int line() const { return line_; }

private:
    int line_;
};

// A scripted session, fed to the engine's pointer input as a player's finger would give it. One action a
// line, at a time in seconds since start (blank lines and lines starting with # are skipped):
//     at 4.5 tap ItemSong3/btnPlayGame     the shown widget of that name (a path names its ancestors)
//     at 6 press 540 900                   the pointer, in screen pixels from the bottom-left corner
//     at 6.1 drag 540 700
//     at 6.2 release 540 700
//     at 8 drop /home/me/song.ogg          a file dropped on the window (the rest of the line)
// A tap presses at the widget's centre and releases a frame later; a widget of a scroll view that lies
// outside the view is first dragged into it, as a player scrolls the list.
class ScriptedInput {
public:
    // Reads the actions; ScriptError for a line that is not one.
    static ScriptedInput Parse(const std::string& text);
    static ScriptedInput Load(const std::string& path);

    // Before each frame: feeds what is due by now. An error message when a tap finds no such widget shown.
    std::optional<std::string> BeforeFrame(Engine::Runtime& runtime);
    bool finished() const { return next_ >= actions_.size() && steps_.empty(); }

private:
    enum class Kind { Tap, Press, Drag, Release, Drop };
    struct Action {
        int line = 0;
        double at = 0.0;
        Kind kind = Kind::Tap;
        std::string target;
        Engine::Vector2 point{0.0f};
    };
    // One change of the pointer per frame, or a tap to aim (after the list has moved).
    struct Step {
        enum class Op { Press, Move, Release, AimTap } op;
        Engine::Vector2 point{0.0f};
        const Action* tap = nullptr;
        int scrolls = 0;  // drags made so far to bring the tap's widget into view
    };

    std::optional<std::string> Aim(const Step& step);

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::deque<Step> steps_;
};
