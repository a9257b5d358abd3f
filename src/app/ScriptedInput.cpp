/*
 * Turns a text script into timed actions and plays them as pointer input, one step per frame.
 * Parse checks each line and stores the actions in time order; BeforeFrame turns a due action into
 * queued steps and carries out the front one. A tap is queued as an aiming step, which Aim
 * replaces with a press and release, or with a drag of the list followed by another aim. The next
 * action waits until the queue is empty, so a long drag delays what follows rather than mixing
 * with it.
 */
#include "app/ScriptedInput.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include "gameplay/catalogue/SongImports.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Drags made to bring a widget into its scroll view before a tap gives up.
constexpr int kMaxScrolls = 4;
// Pixels the pointer moves per frame while it drags a list.
constexpr float kDragStep = 60.0f;

// Accepts a word only if all of it is a finite number: "4.5" reaches the end of the stream, while
// "4.5s" stops at the s and is refused, as is an empty word.
bool ParseNumber(const std::string& word, double& value) {
    std::istringstream in(word);
    in >> value;
    return in && in.eof() && std::isfinite(value);
}

// Stripping "\r" lets scripts with Windows line endings parse like others. Text of blanks alone
// gives an empty string.
std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The shown object named by `path` ("a/b": b below an ancestor named a), first in creation order.
GameObject* FindShown(const std::string& path) {
    // names.back() below needs at least one part; Parse ensures this by refusing a tap without a
    // target.
    std::vector<std::string> names;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) names.push_back(part);
    for (const auto& object : Runtime::Current().objects()) {
        if (!object || !object->alive() || !object->activeInHierarchy()) continue;
        if (object->name() != names.back() || !object->GetComponent<RectTransform>()) continue;
        // Walks up from the object, ticking off ancestor names from last to first. Levels in
        // between may be skipped, so "a/c" also finds c in a/b/c.
        std::size_t wanted = names.size() - 1;
        for (Transform* t = object->transform().parent(); t && wanted > 0; t = t->parent())
            if (t->gameObject().name() == names[wanted - 1]) --wanted;
        if (wanted == 0) return object.get();
    }
    return nullptr;
}

Vector2 Centre(const RectTransform& rect) {
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre.
    auto corners = rect.GetWorldCorners();
    return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
}

// The far edges are outside: on a screen 1080 wide, x = 1079 is on it and x = 1080 is not.
bool OnScreen(const Vector2& point) {
    return point.x >= 0.0f && point.y >= 0.0f && point.x < static_cast<float>(Screen::width()) &&
           point.y < static_cast<float>(Screen::height());
}

ScrollRect* ScrollViewAbove(GameObject& object) {
    // Starts at the parent, so a scroll view is not counted as lying inside itself.
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (auto* scroll = t->gameObject().GetComponent<ScrollRect>()) return scroll;
    return nullptr;
}

}  // namespace

ScriptedInput ScriptedInput::Parse(const std::string& text) {
    ScriptedInput script;
    std::istringstream lines(text);
    int number = 0;
    double last = 0.0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& what) { return ScriptError(number, what); };
        std::istringstream words(line);
        std::string at, time, verb;
        words >> at >> time >> verb;
        Action action;
        action.line = number;
        if (at != "at" || !ParseNumber(time, action.at) || action.at < 0.0)
            throw fail("expected 'at SECONDS tap NAME' or 'at SECONDS press|drag|release X Y'");
        // Equal times are allowed and run in file order. A step back is refused because
        // BeforeFrame stops at the first action that is not yet due.
        if (action.at < last) throw fail("the time " + time + " is before the line above");
        last = action.at;
        if (verb == "tap" || verb == "drop") {
            std::string rest;
            // Takes the rest of the line, so widget names and file paths may contain spaces.
            std::getline(words, rest);
            action.target = Trimmed(rest);
            action.kind = verb == "tap" ? Kind::Tap : Kind::Drop;
            if (action.target.empty())
                throw fail(verb + (verb == "tap" ? " needs a widget name" : " needs a file"));
        } else if (verb == "press" || verb == "drag" || verb == "release") {
            action.kind = verb == "press" ? Kind::Press : verb == "drag" ? Kind::Drag : Kind::Release;
            std::string x, y, extra;
            words >> x >> y >> extra;
            double px = 0.0, py = 0.0;
            if (!ParseNumber(x, px) || !ParseNumber(y, py) || !extra.empty())
                throw fail(verb + " needs two numbers, X and Y in pixels");
            action.point = {static_cast<float>(px), static_cast<float>(py)};
        } else {
            throw fail("unknown action '" + verb + "' (tap, press, drag, release or drop)");
        }
        script.actions_.push_back(std::move(action));
    }
    return script;
}

ScriptedInput ScriptedInput::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError(0, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::optional<std::string> ScriptedInput::BeforeFrame(Runtime& runtime) {
    // A drop queues no step, so several due drops, and the action after them, can be taken in one
    // frame. The small tolerance keeps rounding in the clock from putting an action off by a
    // frame.
    while (steps_.empty() && next_ < actions_.size() &&
           actions_[next_].at <= runtime.realtimeSinceStartup() + 1e-9) {
        const Action& action = actions_[next_++];
        switch (action.kind) {
            case Kind::Tap:
                // The step points into actions_, so that vector must not grow while steps are
                // queued.
                steps_.push_back({Step::Op::AimTap, {}, &action, 0});
                break;
            case Kind::Press:
                steps_.push_back({Step::Op::Press, action.point});
                break;
            case Kind::Drag:
                steps_.push_back({Step::Op::Move, action.point});
                break;
            case Kind::Release:
                // The move gets a frame of its own, so the pointer is already at the end point
                // when the release comes a frame later.
                steps_.push_back({Step::Op::Move, action.point});
                steps_.push_back({Step::Op::Release, action.point});
                break;
            case Kind::Drop:
                SongImports::Import(action.target);
                break;
        }
    }
    if (steps_.empty()) return std::nullopt;
    // Copied and removed before it runs, because Aim puts new steps at the front of the same
    // queue.
    Step step = steps_.front();
    steps_.pop_front();
    auto& input = runtime.System<InputSystem>();
    switch (step.op) {
        case Step::Op::Press:
            input.PressPointer(step.point);
            break;
        case Step::Op::Move:
            input.MovePointer(step.point);
            break;
        case Step::Op::Release:
            input.MovePointer(step.point);
            input.ReleasePointer();
            break;
        case Step::Op::AimTap:
            return Aim(step);
    }
    return std::nullopt;
}

// Looks the widget up afresh on each aim, since the list may have moved or changed since the last
// one. It only queues steps, so the press falls in the next frame.
std::optional<std::string> ScriptedInput::Aim(const Step& step) {
    const Action& tap = *step.tap;
    GameObject* widget = FindShown(tap.target);
    if (!widget)
        return "line " + std::to_string(tap.line) + ": no widget named '" + tap.target + "' is shown at " +
               std::to_string(tap.at) + " s";
    Vector2 centre = Centre(*widget->GetComponent<RectTransform>());
    ScrollRect* scroll = ScrollViewAbove(*widget);
    RectTransform* view = scroll ? scroll->viewport() : nullptr;
    bool inView = OnScreen(centre) && (!view || view->ContainsScreenPoint(centre));
    if (!inView && view && step.scrolls < kMaxScrolls) {
        // Drag the list by the distance from the widget to the middle of the view, then aim again.
        Vector2 from = Centre(*view);
        Vector2 delta = from - centre;
        // An axis the list cannot scroll is left out, or the drag would be sized for movement that
        // never happens.
        if (!scroll->horizontal()) delta.x = 0.0f;
        if (!scroll->vertical()) delta.y = 0.0f;
        // A distance of 150 pixels gives ceil(150 / 60) = 3 moves of 50 each. At least one move is
        // kept so the division below never has a zero divisor.
        int moves = std::max(1, static_cast<int>(std::ceil(glm::length(delta) / kDragStep)));
        std::deque<Step> drag;
        drag.push_back({Step::Op::Press, from});
        for (int i = 1; i <= moves; ++i)
            drag.push_back(
                {Step::Op::Move, from + delta * (static_cast<float>(i) / static_cast<float>(moves))});
        drag.push_back({Step::Op::Release, from + delta});
        // The count travels with the step: after four drags, a fifth aim that still finds the
        // widget outside ends in the error below.
        drag.push_back({Step::Op::AimTap, {}, step.tap, step.scrolls + 1});
        steps_.insert(steps_.begin(), drag.begin(), drag.end());
        return std::nullopt;
    }
    if (!inView)
        return "line " + std::to_string(tap.line) + ": the widget '" + tap.target + "' is off the screen";
    // Pushed in reverse, so the press comes out first and the release one frame later.
    steps_.push_front({Step::Op::Release, centre});
    steps_.push_front({Step::Op::Press, centre});
    return std::nullopt;
}
