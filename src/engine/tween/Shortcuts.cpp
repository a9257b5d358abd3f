/*
 * Builds the tweens that move, jump, turn and scale a transform, and hands each one to Launch
 * together with the target whose life it depends on. Plain moves and scales share one tweener
 * whose write the tween system can do itself, while jumps and turns are a pair of lambdas: one
 * captures the start, the other shows an eased progress. Start values are read when the tween
 * first moves, not when it is made, so a delayed tween sets off from wherever the transform is by
 * then. The tweens refer to the transform without owning it.
 */
#include "engine/tween/Shortcuts.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/tween/TransformWrite.h"

namespace Engine {

namespace {

using Property = TransformWrite::Property;

Property PositionIn(bool local) {
    return local ? Property::LocalPosition : Property::Position;
}

// A tween of a transform property that the tween system can write itself.
class TransformTweener final : public TweenState {
public:
    TransformTweener(Transform& target, Property property, std::uint8_t axis, const Vector3& end,
                     float duration)
        : TweenState(duration), write_(target, property, axis), end_(end) {}

    // Points into this tweener, so it is valid only as long as the tweener is, and its start and
    // change are filled in only once Startup has run.
    const TransformWrite* directWrite() const override { return &write_; }

protected:
    void Startup() override { write_.Begin(end_); }
    // The progress is not clamped, so an overshooting ease carries the transform past the end
    // value and back.
    void Render(double position) override { write_.Apply(EasedProgressAt(position)); }

private:
    TransformWrite write_;
    Vector3 end_;
};

Tween TweenTransform(Transform& target, Property property, std::uint8_t axis, const Vector3& endValue,
                     float duration) {
    return Launch(std::make_shared<TransformTweener>(target, property, axis, endValue, duration),
                  TargetOf(target));
}

Tween Move(Transform& target, const Vector3& endValue, float duration, bool local) {
    return TweenTransform(target, PositionIn(local), TransformWrite::kAllAxes, endValue, duration);
}

Tween MoveAxis(Transform& target, std::uint8_t axis, float endValue, float duration, bool local) {
    // The two zeros are never written to the transform: a single-axis write uses only its own
    // component of the start and change.
    Vector3 end(0.0f);
    end[axis] = endValue;
    return TweenTransform(target, PositionIn(local), axis, end, duration);
}

Tween Jump(Transform& target, const Vector3& endValue, float jumpPower, int numJumps, float duration,
           bool local) {
    // A count below one would leave no hop or a negative phase rate, so 0 or -3 counts as one hop.
    const float jumps = static_cast<float>(numJumps < 1 ? 1 : numJumps);
    const Property property = PositionIn(local);
    auto state = MakeTweener<Vector3>(
        duration, [&target, property](Vector3& start) { start = TransformWrite::Read(target, property); },
        [&target, endValue, jumpPower, jumps, property](const Vector3& start, float s) {
            Vector3 p = Interpolate(start, endValue, s);
            // Each hop rises and falls with an out-quad ease, like a thrown body.
            float phase = s * jumps - std::floor(s * jumps);
            // The phase runs from 0 to 1 within a hop, and the inner term turns it into 0, 1, 0.
            // With two hops, s = 0.25 gives phase 0.5 and the full jumpPower, and s = 0.125 gives
            // phase 0.25, input 0.5 and three quarters of it. At s = 1 the phase wraps to 0, so
            // the last hop lands on the end value.
            p.y += jumpPower * EaseValue(Ease::OutQuad, 1.0f - std::fabs(2.0f * phase - 1.0f));
            TransformWrite::Write(target, property, p);
        });
    return Launch(std::move(state), TargetOf(target));
}

// The signed change from one angle to another the short way round, in (-180, 180].
float ShortestTurn(float from, float to) {
    // Repeat brings the difference into [0, 360) first. From 350 to 10 the difference of -340
    // becomes 20; from 10 to 350 it is 340, which becomes -20. A half turn stays +180.
    float turn = Mathf::Repeat(to - from, 360.0f);
    return turn > 180.0f ? turn - 360.0f : turn;
}

// Turns by adding a change to each Euler angle rather than by blending two rotations. Whole turns
// in the end value are lost: from 0 to 720 nothing moves.
Tween Rotate(Transform& target, const Vector3& endValue, float duration, bool local) {
    struct Turn {
        Vector3 start, change;
    };
    auto state = MakeTweener<Turn>(
        duration,
        [&target, endValue, local](Turn& turn) {
            turn.start = local ? target.localEulerAngles() : target.eulerAngles();
            for (int i = 0; i < 3; ++i) turn.change[i] = ShortestTurn(turn.start[i], endValue[i]);
        },
        [&target, local](const Turn& turn, float s) {
            // The sum may leave the 0 to 360 range, as 350 + 20 = 370, which is the same rotation
            // as 10.
            Quaternion r = EulerRotation(turn.start + turn.change * s);
            if (local)
                target.SetLocalRotation(r);
            else
                target.SetRotation(r);
        });
    return Launch(std::move(state), TargetOf(target));
}

}  // namespace

Tween DOMove(Transform& target, const Vector3& endValue, float duration) {
    return Move(target, endValue, duration, false);
}
Tween DOMoveX(Transform& target, float endValue, float duration) {
    return MoveAxis(target, 0, endValue, duration, false);
}
Tween DOMoveY(Transform& target, float endValue, float duration) {
    return MoveAxis(target, 1, endValue, duration, false);
}
Tween DOMoveZ(Transform& target, float endValue, float duration) {
    return MoveAxis(target, 2, endValue, duration, false);
}
Tween DOLocalMove(Transform& target, const Vector3& endValue, float duration) {
    return Move(target, endValue, duration, true);
}
Tween DOLocalMoveX(Transform& target, float endValue, float duration) {
    return MoveAxis(target, 0, endValue, duration, true);
}
Tween DOLocalMoveY(Transform& target, float endValue, float duration) {
    return MoveAxis(target, 1, endValue, duration, true);
}
Tween DOLocalMoveZ(Transform& target, float endValue, float duration) {
    return MoveAxis(target, 2, endValue, duration, true);
}

Tween DOJump(Transform& target, const Vector3& endValue, float jumpPower, int numJumps, float duration) {
    return Jump(target, endValue, jumpPower, numJumps, duration, false);
}
// The hop is added to the local y, so it rises along the parent's up axis and not the world's.
Tween DOLocalJump(Transform& target, const Vector3& endValue, float jumpPower, int numJumps, float duration) {
    return Jump(target, endValue, jumpPower, numJumps, duration, true);
}

Tween DORotate(Transform& target, const Vector3& endValue, float duration) {
    return Rotate(target, endValue, duration, false);
}
Tween DOLocalRotate(Transform& target, const Vector3& endValue, float duration) {
    return Rotate(target, endValue, duration, true);
}

// Both end rotations are fixed at the start, so later movement of the target does not change where
// it ends up facing. The point and the up vector are captured by value, as the caller's may be
// gone by then.
Tween DOLookAt(Transform& target, const Vector3& towards, float duration, const Vector3& up) {
    struct Turn {
        Quaternion start, end;
    };
    auto state = MakeTweener<Turn>(
        duration,
        [&target, towards, up](Turn& turn) {
            turn.start = target.rotation();
            Vector3 direction = towards - target.position();
            // Already there: nothing to face.
            turn.end = glm::length(direction) > 0.0f ? LookRotation(direction, up) : turn.start;
        },
        [&target](const Turn& turn, float s) { target.SetRotation(glm::slerp(turn.start, turn.end, s)); });
    return Launch(std::move(state), TargetOf(target));
}

Tween DOScale(Transform& target, const Vector3& endValue, float duration) {
    return TweenTransform(target, Property::LocalScale, TransformWrite::kAllAxes, endValue, duration);
}

Tween DOScale(Transform& target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue), duration);
}

}  // namespace Engine
