#pragma once
#include <array>
#include <deque>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace Engine {

// The input of a runtime. A host or a test feeds device events between frames; the start of the next frame
// applies them, in order, to make that frame's state, which Input reads. An input changes state at most
// once a frame: a press and a release fed together are seen as down in one frame and up in the next, so
// a quick tap is never lost. Positions are pixels with the origin at the bottom-left corner.
//
// The primary pointer (mouse button 0) is the first touch when fingers are on the screen, else the left
// mouse button; it follows the finger that touched down while no other touch was the primary one.
class InputSystem final : public EngineSystem {
public:
    static constexpr int kMouseButtons = 3;

    // Feeding.
    void MoveMouse(const Vector2& pixels);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    // The left button at a point.
    void PressPointer(const Vector2& pixels);
    void MovePointer(const Vector2& pixels) { MoveMouse(pixels); }
    void ReleasePointer() { ReleaseMouseButton(0); }
    void BeginTouch(int fingerId, const Vector2& pixels);
    void MoveTouch(int fingerId, const Vector2& pixels);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);

    void BeginFrame() override { Snapshot(); }
    // Makes this frame's state from the events fed so far; once a frame, whoever asks first.
    void Snapshot();

    // This frame's state.
    bool button(int b) const { return Valid(b) && buttons_[b]; }
    bool buttonDown(int b) const { return Valid(b) && buttons_[b] && !previousButtons_[b]; }
    bool buttonUp(int b) const { return Valid(b) && !buttons_[b] && previousButtons_[b]; }
    Vector2 pointerPosition() const { return pointer_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool key(KeyCode k) const { return Valid(k) && keys_[Index(k)]; }
    bool keyDown(KeyCode k) const { return Valid(k) && keys_[Index(k)] && !previousKeys_[Index(k)]; }
    bool keyUp(KeyCode k) const { return Valid(k) && !keys_[Index(k)] && previousKeys_[Index(k)]; }

private:
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp
    };
    struct Event {
        Kind kind;
        int code;  // button, finger or key
        Vector2 position{0.0f};
    };
    using KeyStates = std::array<bool, static_cast<std::size_t>(KeyCode::Count)>;

    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    static bool Valid(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const Event& e);
    bool ApplyTouch(const Event& e);
    Touch* FindTouch(int fingerId);
    void BeginTouchesFrame();
    const Touch* primaryTouch() const;

    std::deque<Event> pending_;
    int snapshotFrame_ = -1;

    // Device state as fed so far.
    std::array<bool, kMouseButtons> mouseHeld_{};
    Vector2 mousePosition_{0.0f};
    int primaryFinger_ = -1;

    // What changed in the frame being made.
    std::array<bool, kMouseButtons> buttonChanged_{};
    std::vector<int> fingersChanged_;
    KeyStates keyChanged_{};

    // The frame's state.
    std::array<bool, kMouseButtons> buttons_{};
    std::array<bool, kMouseButtons> previousButtons_{};
    Vector2 pointer_{0.0f};
    std::vector<Touch> touches_;
    KeyStates keys_{};
    KeyStates previousKeys_{};
};

}  // namespace Engine
