#include "app/AutoPlayer.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"

using namespace Engine;

namespace {

// A mole is behind once the ball is this close to it along the track: the ball comes down on a mole
// a little before its centre, and a mole it has come down on is of no more interest.
constexpr float kPassed = 0.6f;
// Share of the remaining gap closed each frame, once the drag's effect is learnt.
constexpr float kCatchUp = 0.8f;

}  // namespace

GameObject* AutoPlayer::FindBall() {
    if (!ball_) ball_ = GameObject::FindWithTag("Player");
    return ball_.get();
}

void AutoPlayer::Look() {
    moles_.clear();
    for (GameObject* mole : GameObject::FindGameObjectsWithTag("Platform")) moles_.emplace_back(*mole);
}

GameObject* AutoPlayer::NextMole(float ballZ) {
    GameObject* best = nullptr;
    float bestZ = 0.0f;
    for (auto& mole : moles_) {
        if (!mole || !mole->activeInHierarchy()) continue;
        float z = mole->transform().position().z;
        if (z <= ballZ + kPassed || (best && z >= bestZ)) continue;
        best = mole.get();
        bestZ = z;
    }
    return best;
}

void AutoPlayer::Feed(InputSystem& input) {
    Camera* camera = Camera::main();
    GameObject* ball = FindBall();
    if (!camera || !ball) return;
    Vector3 here = ball->transform().position();
    Rect screen = camera->pixelRect();
    if (!pressed_) {
        finger_ = {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.3f};
        input.PressPointer(finger_);
        pressed_ = true;
        lastFingerX_ = finger_.x;
        lastBallScreenX_ = camera->WorldToScreenPoint(here).x;
        from_ = here;
        return;
    }

    // The next mole ahead; look again when the one aimed at has been passed.
    if (!target_ || !target_->activeInHierarchy() || target_->transform().position().z <= here.z + kPassed) {
        if (target_) from_ = target_->transform().position();
        Look();
        target_ = Ref<GameObject>();
        if (GameObject* next = NextMole(here.z)) target_ = *next;
    }
    if (!target_) return;
    Vector3 to = target_->transform().position();

    // Where the ball should be now: on the line to the next mole, over it by the time it comes down.
    float span = (to.z - kPassed) - from_.z;
    float progress = span > 0.0f ? Mathf::Clamp01((here.z - from_.z) / span) : 1.0f;
    float wantX = from_.x + (to.x - from_.x) * progress;
    float ballScreenX = camera->WorldToScreenPoint(here).x;
    float wantScreenX = camera->WorldToScreenPoint({wantX, here.y, here.z}).x;

    // Learn how the ball answers the drag from the last move.
    if (std::fabs(finger_.x - lastFingerX_) > 2.0f) {
        float ratio = (ballScreenX - lastBallScreenX_) / (finger_.x - lastFingerX_);
        if (ratio > 0.02f && ratio < 20.0f) response_ = ratio;
    }
    lastFingerX_ = finger_.x;
    lastBallScreenX_ = ballScreenX;

    float gap = wantScreenX - ballScreenX;
    if (std::fabs(gap) < 0.25f) return;
    // Before the first move is learnt, a cautious drag of a quarter of the gap.
    float drag = response_ > 0.0f ? gap * kCatchUp / response_ : gap * 0.25f;
    finger_.x += drag;
    input.MovePointer(finger_);
}

void AutoPlayer::Release(InputSystem& input) {
    if (pressed_) input.ReleasePointer();
    pressed_ = false;
    ball_ = Ref<GameObject>();
    target_ = Ref<GameObject>();
    moles_.clear();
    response_ = 0.0f;
}
