#include <gmock/gmock.h>

#include "app/ScriptedInput.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A 400-pixel scroll view in the middle of the screen over a list 3000 pixels tall, with a button
// near its top ("Near") and one far below the view ("Far"), and a button of the same name elsewhere
// (its parent's top edge is the screen's middle, 700 pixels up).
class ScriptedInputTest : public Testing::EngineTest {
protected:
    ScriptedInputTest() {
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& view = GameObject::Create("View", &canvas.transform());
        view.AddComponent<Image>();
        view.GetComponent<RectTransform>()->SetSizeDelta({400.0f, 400.0f});
        scroll_ = view.AddComponent<ScrollRect>();
        scroll_->SetHorizontal(false);
        auto& content = GameObject::Create("Content", &view.transform());
        auto& rect = content.AddComponent<RectTransform>();
        rect.SetAnchorMin({0.5f, 1.0f});
        rect.SetAnchorMax({0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta({400.0f, 3000.0f});
        scroll_->SetContent(&rect);
        near_ = AddButton(content, "Near", -100.0f);
        far_ = AddButton(content, "Far", -2800.0f);
        auto& other = GameObject::Create("Other", &canvas.transform());
        other.AddComponent<RectTransform>().SetAnchoredPosition({0.0f, 700.0f});
        elsewhere_ = AddButton(other, "Far", 0.0f);
    }
    Button& AddButton(GameObject& parent, const std::string& name, float y) {
        auto& object = GameObject::Create(name, &parent.transform());
        object.AddComponent<Image>();
        auto& rect = *object.GetComponent<RectTransform>();
        rect.SetAnchorMin({0.5f, 1.0f});
        rect.SetAnchorMax({0.5f, 1.0f});
        rect.SetSizeDelta({200.0f, 100.0f});
        rect.SetAnchoredPosition({0.0f, y});
        auto& button = object.AddComponent<Button>();
        button.onClick().AddListener([this, name = parent.name() + "/" + name] { clicks_.push_back(name); });
        return button;
    }
    // Runs the script for `frames` frames; the first error it reports.
    std::optional<std::string> Run(ScriptedInput& script, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (auto error = script.BeforeFrame(runtime())) return error;
            runtime().Step(1.0 / 60.0);
        }
        return std::nullopt;
    }

    Ref<ScrollRect> scroll_;
    Ref<Button> near_, far_, elsewhere_;
    std::vector<std::string> clicks_;
};

TEST_F(ScriptedInputTest, ATapOnARowOutsideTheViewScrollsTheListFirstAsAPlayerWould) {
    auto script = ScriptedInput::Parse("at 0 tap View/Far\nat 2 tap Near\nat 2.5 tap Other/Far\n");
    ASSERT_EQ(Run(script, 60), std::nullopt);
    EXPECT_THAT(clicks_, ::testing::ElementsAre("Content/Far"));
    EXPECT_GT(scroll_->content()->anchoredPosition().y, 2000.0f);
    // "Near" went out of the view with the scroll: the list goes back to it.
    ASSERT_EQ(Run(script, 120), std::nullopt);
    EXPECT_THAT(clicks_, ::testing::ElementsAre("Content/Far", "Content/Near", "Other/Far"));
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, PressDragAndReleaseMoveThePointerAndATapOnAHiddenWidgetIsAnError) {
    Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    auto script = ScriptedInput::Parse(
        "at 0 press " + std::to_string(centre.x) + " " + std::to_string(centre.y) + "\nat 0.1 drag " +
        std::to_string(centre.x) + " " + std::to_string(centre.y + 150) + "\nat 0.2 release " +
        std::to_string(centre.x) + " " + std::to_string(centre.y + 150) + "\nat 0.5 tap Near\n");
    ASSERT_EQ(Run(script, 20), std::nullopt);
    EXPECT_NEAR(scroll_->content()->anchoredPosition().y, 150.0f, 0.5f);
    EXPECT_TRUE(clicks_.empty());  // a drag is no click
    near_->gameObject().SetActive(false);
    auto error = Run(script, 30);
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, ::testing::HasSubstr("line 4: no widget named 'Near' is shown"));
}

}  // namespace
