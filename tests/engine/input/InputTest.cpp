#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// What a game component sees of the primary pointer in its Update.
struct PointerProbe : MonoBehaviour {
    std::vector<std::string> frames;
    void Update() override {
        std::string seen;
        if (Input::GetMouseButtonDown(0)) seen += "down ";
        if (Input::GetMouseButton(0)) seen += "held ";
        if (Input::GetMouseButtonUp(0)) seen += "up ";
        frames.push_back(seen.empty() ? "-" : seen.substr(0, seen.size() - 1));
    }
};

class InputTest : public Testing::EngineTest {
protected:
    InputSystem& feed = runtime().System<InputSystem>();
    PointerProbe& probe = GameObject::Create("probe").AddComponent<PointerProbe>();

    std::vector<std::string> Frames(int n) {
        probe.frames.clear();
        StepFrames(n);
        return probe.frames;
    }
    using Seen = std::vector<std::string>;
};

TEST_F(InputTest, APressIsDownForOneFrameHeldUntilReleaseAndUpForOneFrame) {
    feed.PressPointer({100.0f, 200.0f});
    EXPECT_EQ(Frames(3), (Seen{"down held", "held", "held"}));
    EXPECT_EQ(Input::mousePosition(), Vector3(100.0f, 200.0f, 0.0f));

    feed.MovePointer({150.0f, 210.0f});
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(150.0f, 210.0f, 0.0f));

    feed.ReleasePointer();
    EXPECT_EQ(Frames(2), (Seen{"up", "-"}));
}

TEST_F(InputTest, EventsFedTogetherChangeEachInputOnceAFrameSoNoTapIsLost) {
    // A tap shorter than a frame, then a second press: every step is seen, in order.
    feed.PressPointer({10.0f, 10.0f});
    feed.ReleasePointer();
    feed.PressPointer({30.0f, 40.0f});
    std::vector<Vector3> positions;
    probe.frames.clear();
    for (int i = 0; i < 3; ++i) {
        StepFrames(1);
        positions.push_back(Input::mousePosition());
    }
    EXPECT_EQ(probe.frames, (Seen{"down held", "up", "down held"}));
    // Moves apply as they come; only the second change of the button waits for the next frame.
    EXPECT_EQ(positions, (std::vector<Vector3>{{10, 10, 0}, {30, 40, 0}, {30, 40, 0}}));
}

TEST_F(InputTest, TheFirstTouchIsThePrimaryPointer) {
    feed.BeginTouch(7, {50.0f, 60.0f});
    EXPECT_EQ(Frames(1), (Seen{"down held"}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(50.0f, 60.0f, 0.0f));

    // A second finger neither presses again nor takes the pointer.
    feed.MoveTouch(7, {80.0f, 60.0f});
    feed.BeginTouch(8, {500.0f, 500.0f});
    EXPECT_EQ(Frames(1), (Seen{"held"}));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30.0f, 0.0f));
    EXPECT_EQ(Input::mousePosition(), Vector3(80.0f, 60.0f, 0.0f));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Lifting the primary finger releases the pointer; the finger left does not press it.
    feed.EndTouch(7);
    EXPECT_EQ(Frames(1), (Seen{"up"}));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Frames(1), (Seen{"-"}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    // The next finger to touch down is the primary pointer again.
    feed.BeginTouch(9, {5.0f, 5.0f});
    EXPECT_EQ(Frames(1), (Seen{"down held"}));
    EXPECT_EQ(Input::mousePosition(), Vector3(5.0f, 5.0f, 0.0f));
}

TEST_F(InputTest, TheBackKeyIsDownOnceHeldAndUpOnce) {
    struct KeySeen {
        bool down, held, up;
        bool operator==(const KeySeen&) const = default;
    };
    auto seen = [] {
        return KeySeen{Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                       Input::GetKeyUp(KeyCode::Escape)};
    };
    feed.PressKey(KeyCode::Escape);
    feed.ReleaseKey(KeyCode::Escape);
    StepFrames(1);
    EXPECT_EQ(seen(), (KeySeen{true, true, false}));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    StepFrames(1);
    EXPECT_EQ(seen(), (KeySeen{false, false, true}));
    StepFrames(1);
    EXPECT_EQ(seen(), (KeySeen{false, false, false}));
}

}  // namespace
