/*
 * Presses are sent through a running test runtime, and the tests check which buttons, press
 * handlers and scroll views answer them. Listeners and handlers append a text to one shared
 * `calls` list, so a single comparison shows who was called, in what order and how often. Later
 * steps in a test clear the list first, or old entries would fail the comparison. Widgets are
 * placed from the canvas centre, and `Screen` turns such a point into the pixels that the input
 * takes.
 */
#include <string>
#include <vector>

#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A press-and-release receiver, like a button's press feedback.
struct Receiver : MonoBehaviour, IPointerDownHandler, IPointerUpHandler {
    // Has to be set before the first press reaches the object: the handlers use it without a null
    // check.
    std::vector<std::string>* calls = nullptr;
    void OnPointerDown(PointerEventData&) override { calls->push_back(gameObject().name() + " down"); }
    void OnPointerUp(PointerEventData&) override { calls->push_back(gameObject().name() + " up"); }
};

class EventSystemTest : public Testing::UiTest {
protected:
    std::vector<std::string> calls;

    // Hands back the button it was given, so it can wrap a `MakeButton` call. The listener holds
    // the button and the fixture by reference and reads the name at the time of the click.
    Button& Listened(Button& button) {
        button.onClick().AddListener(
            [this, &button] { calls.push_back(button.gameObject().name() + " click"); });
        return button;
    }
};

TEST_F(EventSystemTest, APressHitsTheTopmostButtonThereAndClicksItOnce) {
    Listened(MakeButton("under", {0, 0}, {400, 400}));
    // Spans x from 0 to 200, while "under" spans -200 to 200: the tap at x 150 lies in both
    // buttons, the one at -150 in "under" alone.
    Listened(MakeButton("over", {100, 0}, {200, 200}));
    // Not a raycast target: drawn over both, but presses go through it.
    MakeImage("glass", {0, 0}, {1000, 1000}).SetRaycastTarget(false);

    Tap(Screen(150, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"over click"}));
    calls.clear();
    Tap(Screen(-150, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"under click"}));
    calls.clear();
    Tap(Screen(300, 300));  // over nothing
    // Further frames after those of `Tap`, so that a click arriving late would be noticed too.
    StepFrames(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventSystemTest, AHigherSortingCanvasTakesThePressAndAnInactiveOneDoesNot) {
    Listened(MakeButton("low", {0, 0}, {200, 200}));
    Canvas& popup = MakeCanvas("Popup");
    popup.SetSortingOrder(5);
    // Same place and size as "low", so the two canvases' sorting order has to decide between them.
    Listened(MakeButton("high", {0, 0}, {200, 200}, &popup.transform()));

    Tap(Screen(0, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"high click"}));
    calls.clear();
    popup.gameObject().SetActive(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"low click"}));
}

TEST_F(EventSystemTest, ReleaseReceiversHearTheReleaseWhereverItIsButOnlyAReleaseOverTheButtonClicks) {
    Button& button = Listened(MakeButton("button", {0, 0}, {200, 200}));
    auto& receiver = button.gameObject().AddComponent<Receiver>();
    receiver.calls = &calls;
    // A press on a child without handlers of its own goes to the button.
    MakeImage("label", {0, 0}, {50, 50}, &button.transform());

    auto& input = runtime().System<InputSystem>();
    // Done by hand instead of with `Tap`, so that the state between press and release can be
    // checked.
    input.PressPointer(Screen(10, 10));
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"button down"}));
    EXPECT_TRUE(button.isPressed());
    // 400 units from the centre is well outside the button, which reaches 100 each way.
    input.MovePointer(Screen(400, 400));
    input.ReleasePointer();
    StepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"button down", "button up"}));
    EXPECT_FALSE(button.isPressed());

    calls.clear();
    Tap(Screen(0, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"button down", "button up", "button click"}));
}

TEST_F(EventSystemTest, ANonInteractableButtonIgnoresClicksAndStillCoversWhatIsBelow) {
    Listened(MakeButton("under", {0, 0}, {400, 400}));
    Button& off = Listened(MakeButton("off", {0, 0}, {200, 200}));
    off.SetInteractable(false);
    Tap(Screen(0, 0));
    // A direct click is refused as well, not just one that comes through the input.
    events().Click(off);
    EXPECT_TRUE(calls.empty());

    off.SetInteractable(true);
    events().Click(off);
    // 150 is beyond the 100 that "off" reaches from the centre but within the 200 of "under", so
    // the lower button gets this click.
    events().ClickAt(Screen(150, 150));
    EXPECT_EQ(calls, (std::vector<std::string>{"off click", "under click"}));
}

TEST_F(EventSystemTest, ClickReachesAButtonWhateverCoversIt) {
    Button& button = Listened(MakeButton("button", {0, 0}, {200, 200}));
    MakeImage("cover", {0, 0}, {400, 400});
    Tap(Screen(0, 0));
    EXPECT_TRUE(calls.empty());
    // The button is named directly, so no search by position takes place and the cover has no say.
    events().Click(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"button click"}));
}

TEST_F(EventSystemTest, DraggingAListScrollsItWithinItsBoundsAndIsNoClick) {
    // A viewport of 400 × 400 over a content of 400 × 1000 hanging from its top edge.
    auto& viewport = MakeImage("viewport", {0, 0}, {400, 400});
    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    auto& content = MakeImage("content", {0, 200}, {400, 1000}, &viewport.transform()).rectTransform();
    content.SetPivot({0.5f, 1});
    // With the pivot on its top edge, 200 is half the viewport's height: the content's top starts
    // level with the viewport's top.
    content.SetAnchoredPosition({0, 200});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    Listened(MakeButton("row", {0, -50}, {400, 100}, &content.transform()));

    auto& input = runtime().System<InputSystem>();
    input.PressPointer(Screen(0, 150));
    StepFrames(1);
    // A move of (3, 4) is 5 pixels long.
    input.MovePointer(Screen(3, 154));  // under the threshold: still a press
    StepFrames(1);
    EXPECT_EQ(content.anchoredPosition(), Vector2(0, 200));
    input.MovePointer(Screen(3, 254));
    StepFrames(1);
    // The drag counts from the last position, not from the press: 254 - 154 = 100 is added to 200.
    // The 4 pixels moved below the threshold are not made up for.
    EXPECT_EQ(content.anchoredPosition(), Vector2(0, 300));  // vertical only
    input.MovePointer(Screen(3, 2000));                      // far beyond the content's end
    input.ReleasePointer();
    StepFrames(2);
    // The content is 1000 - 400 = 600 longer than the viewport, so its position can run from 200
    // to 800.
    EXPECT_EQ(content.anchoredPosition(), Vector2(0, 800));  // its bottom edge on the viewport's
    EXPECT_TRUE(calls.empty());
    // `ScrollBy` returns the distance really moved: 600 of the 2000 asked for.
    EXPECT_FLOAT_EQ(scroll.ScrollBy({0, -2000}).y, -600.0f);  // and back to the top
}

}  // namespace
