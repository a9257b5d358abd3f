// Every screen of the game, laid out at the window sizes players use (a laptop, a full-HD monitor, a
// small window and a phone held upright): no text or control a player must read or press may cover
// another one, stick out of the screen, or hold more text than its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/PauseMenu.h"
#include "app/Scenes.h"
#include "engine/Engine.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "screens/ItemSong.h"
#include "screens/ListSongController.h"
#include "screens/UIGamePlayController.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

struct Size {
    int width, height;
};
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
// Every test of the suite runs once for each entry. Entries must differ, because the test names
// are built from width and height and GoogleTest refuses duplicate names.
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {1080, 1920}};

// The pointers refer to objects of the loaded scene, so a list of widgets is good only until that
// scene changes. A control without a Text component has a null text.
struct Widget {
    std::string path;
    Rect rect;  // on the screen, in pixels
    const UI::Text* text = nullptr;
    const GameObject* object = nullptr;
};

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (Transform* up = object.transform().parent(); up; up = up->parent())
        path = up->gameObject().name() + "/" + path;
    return path;
}

// Takes the smallest and largest coordinates over the corners, so the result is an upright
// bounding box with no negative width or height, however the widget is turned.
Rect ScreenRect(const UI::RectTransform& rect) {
    auto corners = rect.GetWorldCorners();
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Both axes must overlap by more than half a pixel. With one box ending at x = 100, a neighbour
// starting at 99.6 passes, since 100.1 is not below 100, while one starting at 99 overlaps if
// their heights do too.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;  // edges that touch do not cover each other
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

bool IsAncestor(const GameObject& up, const GameObject& down) {
    for (Transform* t = down.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &up) return true;
    return false;
}

// The width of a line of DejaVu Sans, in ems, near enough to tell text that cannot fit its box.
float TextEms(const std::string& text) {
    // Sums byte by byte: "Lap 12" comes to 0.7 + 2 × 0.58 + 0.32 + 2 × 0.64 = 3.46 ems, or 69.2
    // pixels at font size 20. Each byte of a multi-byte UTF-8 character adds 0.58, so an accented
    // letter counts as more than one.
    float ems = 0.0f;
    for (char c : text) {
        if (c == ' ')
            ems += 0.32f;
        else if (c >= 'A' && c <= 'Z')
            ems += 0.7f;
        else if (c >= '0' && c <= '9')
            ems += 0.64f;
        else
            ems += 0.58f;
    }
    return ems;
}

// What a player sees of the shown canvases, in drawing order: a panel that covers the whole screen
// with paint hides what was drawn before it.
std::vector<Widget> ShownWidgets(Runtime& runtime) {
    auto canvases = runtime.FindObjectsOfType<UI::Canvas>();
    // Nested canvases are dropped because the walk from their root reaches them as children; if
    // they were kept, their widgets would be listed twice.
    std::erase_if(canvases, [](UI::Canvas* c) { return !c->isRootCanvas() || !c->isActiveAndEnabled(); });
    // Order matters here, because a covering panel clears what was collected before it. The stable
    // sort leaves canvases with equal sorting orders as they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](UI::Canvas* a, UI::Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    std::vector<Widget> shown;
    // Visits an object before its children, in child order, and hands down the rectangle of the
    // nearest scroll view above, or null outside any. An inactive object ends its whole branch.
    std::function<void(GameObject&, const Rect*)> walk = [&](GameObject& object, const Rect* clip) {
        if (!object.activeSelf()) return;
        auto* rect = object.GetComponent<UI::RectTransform>();
        Rect area = rect ? ScreenRect(*rect) : screen;
        bool whole = area.width >= screen.width * 0.95f && area.height >= screen.height * 0.95f;
        auto* image = object.GetComponent<UI::Image>();
        // Clearing comes before the object itself is added, so the panel's own text and its
        // children, visited later, stay in the list. At 1280x720 a panel must be at least 1216 by
        // 684 pixels to count as whole.
        if (whole && image && image->isActiveAndEnabled() && image->color().a >= 0.85f) shown.clear();
        auto* text = object.GetComponent<UI::Text>();
        auto* control = object.GetComponent<UI::Selectable>();
        bool counts = (text && text->isActiveAndEnabled() && !text->text().empty()) ||
                      (control && control->isActiveAndEnabled() && control->interactable() && !whole);
        Rect seen = area;
        bool visible = true;
        if (clip) {  // in a scroll view: only the part inside its view shows
            float x0 = std::max(area.x, clip->x), y0 = std::max(area.y, clip->y);
            float x1 = std::min(area.x + area.width, clip->x + clip->width);
            float y1 = std::min(area.y + area.height, clip->y + clip->height);
            // Keeping only the visible part stops rows scrolled past the edge from being reported
            // as off the screen or over a widget below the list. A row from y = 450 to 550 in a
            // view ending at 500 is kept as 450 to 500.
            visible = x1 > x0 && y1 > y0;
            seen = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        if (counts && visible && rect) shown.push_back({PathOf(object), seen, text, &object});
        Rect view;
        const Rect* inner = clip;
        if (auto* scroll = object.GetComponent<UI::ScrollRect>(); scroll && rect) {
            view = ScreenRect(*rect);
            inner = &view;
        }
        for (int i = 0; i < object.transform().childCount(); ++i)
            walk(object.transform().GetChild(i).gameObject(), inner);
    };
    for (UI::Canvas* canvas : canvases) walk(canvas->gameObject(), nullptr);
    return shown;
}

// Every fault of the shown screen, one line each.
std::vector<std::string> LayoutFaults(Runtime& runtime) {
    std::vector<Widget> shown = ShownWidgets(runtime);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Widget& a = shown[i];
        const Rect& r = a.rect;
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > w + 0.5f || r.y + r.height > h + 0.5f)
            faults.push_back(a.path + " is not all on the screen");
        if (a.text) {
            // The text is measured against the full box, not the clipped a.rect, so a row half
            // scrolled out of view is not a fault. The component exists because ShownWidgets adds
            // only objects that have one.
            auto* rect = a.object->GetComponent<UI::RectTransform>();
            Vector2 box = rect->size();
            float font = static_cast<float>(a.text->fontSize());
            if (TextEms(a.text->text()) * font > box.x + 1.0f || font > box.y + 1.0f)
                faults.push_back(a.path + " \"" + a.text->text() + "\" does not fit its box");
        }
        // Starting at i + 1 tests each pair once, with a as the one drawn first; the background
        // rule below depends on that order.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Widget& b = shown[j];
            if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
            // A control drawn first under the whole of a later one is its background (a row that
            // previews its song when pressed between its buttons).
            if (!a.text && Contains(a.rect, b.rect)) continue;
            if (Overlap(a.rect, b.rect)) faults.push_back(a.path + " and " + b.path + " cover each other");
        }
    }
    return faults;
}

class ScreenLayoutTest : public Testing::EngineTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        Screen::SetResolution(GetParam().width, GetParam().height);
        RegisterGameScenes(runtime());
    }
    void Expect(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + std::to_string(GetParam().width) + "x" +
                     std::to_string(GetParam().height));
        std::string report;
        for (const std::string& fault : LayoutFaults(runtime())) report += "  " + fault + "\n";
        // An expectation rather than an assertion, so a fault on one screen is reported and the
        // test still goes on to the remaining screens.
        EXPECT_TRUE(report.empty()) << report;
    }
    // The longest song name of the catalogue, to fill the names the screens show.
    static std::string LongestName() {
        std::string longest;
        auto catalogue = SongCatalogue::Load();
        // Compared by the same width estimate that LayoutFaults uses, not by letter count. The
        // first of equally wide names wins, and an empty catalogue gives an empty string.
        for (const Song& song : catalogue->songs)
            if (TextEms(song.s_Name) > TextEms(longest)) longest = song.s_Name;
        return longest;
    }
};

TEST_P(ScreenLayoutTest, TheStartScreenTheSongListAndTheCalibration) {
    runtime().LoadSceneNow(0);
    StepFrames(3);
    Expect("the start screen");

    runtime().LoadSceneNow("ListSong");
    StepFrames(3);
    Expect("the song list");
    auto* list = runtime().FindObjectOfType<ListSongController>();
    ASSERT_NE(list, nullptr);
    // Each overlay is hidden before the next is shown; otherwise the widgets of two overlays could
    // be reported as covering each other.
    for (auto& overlay : list->overlays) {
        overlay->SetActive(true);
        StepFrames(1);
        Expect("the song list's " + overlay->name());
        overlay->SetActive(false);
    }
    list->quitQuestion->SetActive(true);
    StepFrames(1);
    Expect("the question before quitting");
    list->quitQuestion->SetActive(false);
    list->panelLoadding->SetActive(true);
    StepFrames(1);
    Expect("the song list's loading panel");

    runtime().LoadSceneNow("Calibration");
    StepFrames(3);
    Expect("the latency calibration");
}

TEST_P(ScreenLayoutTest, ThePlayScreenInEachOfItsStates) {
    runtime().LoadSceneNow("Game Play");
    StepFrames(2);
    auto* screen = UIGamePlayController::Instance();
    ASSERT_NE(screen, nullptr);
    Expect("the start panel");

    screen->_startPanel->SetActive(false);
    screen->TextScore->SetText("9999");
    screen->txtDiamond->SetText("99");
    StepFrames(1);
    Expect("a round in play");

    auto* pause = runtime().FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->Open();
    StepFrames(1);
    Expect("the pause menu");
    pause->OpenSettings();
    StepFrames(1);
    Expect("the settings");
    pause->Resume();

    screen->_continuePanel->SetActive(true);
    StepFrames(1);
    Expect("the resume panel");
    screen->_continuePanel->SetActive(false);

    screen->panelContinue_AD->SetActive(true);
    screen->btnNothank_AD->SetActive(true);
    StepFrames(1);
    Expect("the continue offer");
    screen->panelContinue_AD->SetActive(false);

    screen->panelReplay_AD->SetActive(true);
    std::string name = LongestName();
    screen->txtNameSong_AD->SetText(name);
    screen->txtScore_AD->SetText("9999");
    for (auto& slot : screen->itemSongNew_AD) slot->GetComponent<ItemSong>()->txtName->SetText(name);
    StepFrames(1);
    Expect("the results");
}

// GoogleTest accepts only letters, digits and underscores in a generated name, which a form such
// as 1920x1080 satisfies.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
