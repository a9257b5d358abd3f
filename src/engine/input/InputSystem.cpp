/*
 * Queues input events as they arrive and turns them into one fixed state per frame. The public
 * event methods only append to pending_; Snapshot() ages the last frame's state and applies the
 * queue in order. A button, key or finger may go down or up once per frame, and an event that
 * would change it again halts the queue until the next frame. The primary finger also drives
 * button 0 and the pointer.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace Engine {

void InputSystem::MoveMouse(const Vector2& pixels) {
    pending_.push_back({Kind::MouseMove, 0, pixels});
}

void InputSystem::PressMouseButton(int button) {
    // Apply() indexes its arrays by this code unchecked, so invalid buttons have to be dropped
    // here.
    if (Valid(button)) pending_.push_back({Kind::MouseDown, button});
}

void InputSystem::ReleaseMouseButton(int button) {
    if (Valid(button)) pending_.push_back({Kind::MouseUp, button});
}

void InputSystem::PressPointer(const Vector2& pixels) {
    // The move is queued first so that the press happens at the new position.
    MoveMouse(pixels);
    PressMouseButton(0);
}

void InputSystem::BeginTouch(int fingerId, const Vector2& pixels) {
    pending_.push_back({Kind::TouchBegin, fingerId, pixels});
}

void InputSystem::MoveTouch(int fingerId, const Vector2& pixels) {
    pending_.push_back({Kind::TouchMove, fingerId, pixels});
}

void InputSystem::EndTouch(int fingerId) {
    pending_.push_back({Kind::TouchEnd, fingerId});
}

void InputSystem::CancelTouch(int fingerId) {
    pending_.push_back({Kind::TouchCancel, fingerId});
}

void InputSystem::PressKey(KeyCode key) {
    if (Valid(key)) pending_.push_back({Kind::KeyDown, static_cast<int>(key)});
}

void InputSystem::ReleaseKey(KeyCode key) {
    if (Valid(key)) pending_.push_back({Kind::KeyUp, static_cast<int>(key)});
}

void InputSystem::Snapshot() {
    int frame = Runtime::Current().frameCount();
    // A second pass in the same frame would copy the current state over the previous one and lose
    // the changes between them.
    if (frame == snapshotFrame_) return;
    snapshotFrame_ = frame;

    previousButtons_ = buttons_;
    previousKeys_ = keys_;
    buttonChanged_.fill(false);
    keyChanged_.fill(false);
    fingersChanged_.clear();
    BeginTouchesFrame();

    while (!pending_.empty() && Apply(pending_.front())) pending_.pop_front();

    const Touch* primary = primaryTouch();
    bool primaryHeld =
        primary && primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled;
    buttons_ = mouseHeld_;
    // The touch is merged into buttons_ and not into mouseHeld_, so lifting the finger cannot
    // release a mouse button that is still held.
    buttons_[0] = mouseHeld_[0] || primaryHeld;
    // A finger that has just lifted still supplies the position in this frame, though it no longer
    // holds button 0.
    pointer_ = primary ? primary->position : mousePosition_;
}

void InputSystem::BeginTouchesFrame() {
    // Fingers lifted last frame are gone; the others stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs after the erase, so the primary finger is given up one frame after it lifts. Fingers
    // already down do not take over; the next one to begin does.
    if (primaryFinger_ >= 0 && !FindTouch(primaryFinger_)) primaryFinger_ = -1;
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
}

bool InputSystem::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::MouseMove:
            mousePosition_ = e.position;
            return true;
        case Kind::MouseDown:
        case Kind::MouseUp: {
            bool held = e.kind == Kind::MouseDown;
            // A repeated press or release is consumed without using up this frame's one change.
            if (mouseHeld_[e.code] == held) return true;
            // With down and up queued together, the down applies and the up stays at the front,
            // along with everything behind it, so the press lasts until the next frame's snapshot.
            if (buttonChanged_[e.code]) return false;
            mouseHeld_[e.code] = held;
            buttonChanged_[e.code] = true;
            return true;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            auto k = static_cast<std::size_t>(e.code);
            bool held = e.kind == Kind::KeyDown;
            if (keys_[k] == held) return true;
            if (keyChanged_[k]) return false;
            keys_[k] = held;
            keyChanged_[k] = true;
            return true;
        }
        default:
            return ApplyTouch(e);
    }
}

bool InputSystem::ApplyTouch(const Event& e) {
    Touch* touch = FindTouch(e.code);
    bool ended = touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
    bool changed = std::find(fingersChanged_.begin(), fingersChanged_.end(), e.code) != fingersChanged_.end();
    switch (e.kind) {
        case Kind::TouchBegin:
            // Also holds back a new tap by a finger that ended in this frame, whose old touch is
            // still listed.
            if (changed) return false;
            if (touch) {  // already down: only a move
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                return true;
            }
            touches_.push_back({e.code, e.position, Vector2(0.0f), TouchPhase::Began});
            fingersChanged_.push_back(e.code);
            if (primaryFinger_ < 0) primaryFinger_ = e.code;
            return true;
        case Kind::TouchMove:
            if (!touch || ended) return true;
            // Deltas add up over the frame: moves from 10 to 12 and then to 15 give 5.
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            // A touch that began in this frame stays Began even if it moves, so its start remains
            // visible.
            if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
            return true;
        default:  // end or cancel
            // An end with no live touch is consumed; refusing it would block the queue for good.
            if (!touch || ended) return true;
            if (changed) return false;
            touch->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            fingersChanged_.push_back(e.code);
            return true;
    }
}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

const Touch* InputSystem::primaryTouch() const {
    for (const Touch& t : touches_)
        if (t.fingerId == primaryFinger_) return &t;
    return nullptr;
}

}  // namespace Engine
