/*
 * Images, dropdowns and click events are driven mainly through their own methods, and the tests
 * read back the resulting size, value, caption or calls. Limits get particular attention: a
 * missing sprite, amounts and indexes out of range, and listeners changed in the middle of a call.
 * Listeners write into local lists captured by reference, so the lists have to live as long as
 * events can still fire. A tap through the input is used where opening the dropdown is at stake.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class WidgetTest : public Testing::UiTest {};

TEST_F(WidgetTest, NativeSizeComesFromTheSpriteAndJoinsTheAnchors) {
    auto texture = std::make_shared<Texture2D>(512, 256);
    Image& image = MakeImage("image", {10, 20}, {5, 5});
    // Moves the two anchors apart, so that the later check can tell whether `SetNativeSize` brings
    // them together again.
    image.rectTransform().SetAnchorMax({1, 1});
    image.SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(image.rectTransform().sizeDelta(), Vector2(5, 5));

    image.SetSprite(Sprite::Create(texture, Rect(0, 0, 300, 120), {0.5f, 0.5f}));
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform().anchorMax(), image.rectTransform().anchorMin());
    // With joined anchors the parent no longer adds to the size, so it is exactly that of the
    // sprite's rectangle, not of the 512 × 256 texture.
    EXPECT_EQ(image.rectTransform().size(), Vector2(300, 120));
    EXPECT_EQ(image.rectTransform().anchoredPosition(), Vector2(10, 20));

    // A sprite of 200 pixels per unit in a canvas of 100 is drawn at half its pixels.
    image.SetSprite(Sprite::Create(texture, Rect(0, 0, 300, 120), {0.5f, 0.5f}, 200.0f));
    image.SetNativeSize();
    // 300 × 100 / 200 = 150, and 120 becomes 60 in the same way.
    EXPECT_EQ(image.rectTransform().size(), Vector2(150, 60));
}

TEST_F(WidgetTest, FillAmountIsClampedToZeroToOne) {
    Image& bar = MakeImage("bar", {0, 0}, {100, 10});
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    // Pairs of the amount set and the amount read back. The first pair names the type, which the
    // plain braces after it take on.
    for (auto [set, read] : {std::pair{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}}) {
        bar.SetFillAmount(set);
        EXPECT_FLOAT_EQ(bar.fillAmount(), read) << "set " << set;
    }
}

TEST_F(WidgetTest, ADropdownReportsEachChangeOfValueOnceAndShowsTheChosenOption) {
    auto& object = MakeImage("dropdown", {0, 0}, {300, 60}).gameObject();
    auto& dropdown = object.AddComponent<Dropdown>();
    auto& caption = GameObject::Create("Label", &object.transform()).AddComponent<Text>();
    dropdown.SetCaptionText(&caption);
    dropdown.AddOptions(std::vector<std::string>{"Easy", "Normal", "Hard"});
    // Nothing was chosen yet: the value starts at 0, so adding options puts the first one in the
    // caption.
    EXPECT_EQ(caption.text(), "Easy");

    std::vector<int> changes;
    dropdown.onValueChanged().AddListener([&](int v) { changes.push_back(v); });
    dropdown.SetValue(2);
    dropdown.SetValue(2);   // unchanged: no event
    dropdown.SetValue(9);   // clamped to the last option, still 2
    dropdown.SetValue(-3);  // clamped to 0
    // Four calls give two events. The value is clamped before it is compared, which is why 9
    // counts as no change from 2.
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_EQ(caption.text(), "Easy");

    // The caption follows the value even when listeners are not told.
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(caption.text(), "Normal");
    EXPECT_EQ(changes.size(), 2u);

    // Tapped open, an option chosen from its list.
    Tap(Screen(0, 0));
    EXPECT_TRUE(dropdown.expanded());
    // Choosing closes the list and reports the change from 1 to 2 like `SetValue` does.
    dropdown.Choose(2);
    EXPECT_FALSE(dropdown.expanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(changes.back(), 2);
    EXPECT_EQ(caption.text(), "Hard");

    // The value was 2, which would point past the end of an empty list, so it goes back to 0.
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text(), "");
}

TEST_F(WidgetTest, ClickListenersRunInOrderAndChangesDuringAClickCountFromTheNext) {
    Button& button = MakeButton("button", {0, 0}, {100, 100});
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it during the
    // click, when the real id has been stored.
    Event<>::ListenerId second = 0;
    button.onClick().AddListener([&] {
        calls.push_back("first");
        // Both changes happen while `Invoke` is running. The round keeps to the listeners it
        // started with: "second" is still called and "added" is not.
        button.onClick().RemoveListener(second);
        button.onClick().AddListener([&] { calls.push_back("added"); });
    });
    second = button.onClick().AddListener([&] { calls.push_back("second"); });
    button.onClick().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Without this, the first listener would run again on the next click and add its own entries.
    button.onClick().RemoveAllListeners();
    button.onClick().AddListener([&] { calls.push_back("only"); });
    events().Click(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
}

}  // namespace
