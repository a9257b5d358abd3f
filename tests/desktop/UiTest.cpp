/*
 * Runs the UI through the desktop host: elements are laid out and drawn by a frame, then judged by
 * captured pixels, and input arrives as SDL events in the process's own queue. PushMouse and
 * PushKey only queue events; the next host().Frame() takes them in, so each check of a click or a
 * key comes after a frame. UI rectangles and captures count rows from the bottom, SDL from the
 * top, and PushMouse converts between them. A rectangle is read only after a frame has laid out
 * the canvas.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "desktop/StorageNotice.h"
#include "render/UiRenderer.h"
#include "support/FullDiskVfs.h"

namespace Testing {

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::Vector2;
namespace UI = Engine::UI;

const Color kPanel(0.2f, 0.3f, 0.5f);

// The pixel rectangle (bottom-left origin) of a UI object.
Engine::Rect PixelRect(GameObject& object) {
    // Corner 0 is the bottom left and corner 2 the top right, so their difference is the size. The
    // corners are used as pixels without scaling. The object must have a RectTransform, as the
    // pointer is not checked.
    auto corners = object.GetComponent<UI::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// Takes a point in pixels from the bottom left, as PixelRect gives it. Any type other than
// SDL_MOUSEMOTION is filled in as a left button event, pressed for SDL_MOUSEBUTTONDOWN and
// released otherwise.
void PushMouse(Uint32 type, const Desktop::DesktopHost& host, const Vector2& pixels) {
    // Window points, origin top-left, as SDL reports them.
    SDL_Event event{};
    event.type = type;
    // Row 0 at the bottom becomes kHeight - 1, the last row from the top; without the -1 it would
    // fall just outside the window.
    int x = static_cast<int>(pixels.x), y = DesktopFixture::kHeight - 1 - static_cast<int>(pixels.y);
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    // Serves motion events too: in SDL's event union both structs begin with type, timestamp and
    // windowID, so the field lies at the same place.
    event.button.windowID = SDL_GetWindowID(const_cast<Desktop::DesktopHost&>(host).window().handle());
    // SDL copies the event into its queue, so the local variable may go out of scope.
    SDL_PushEvent(&event);
}

// Fills in the key code and the state only; scancode, modifiers and window stay zero.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

}  // namespace

using UiTest = DesktopFixture;

TEST_F(UiTest, TextRendersInsideItsRectangleOnly) {
    GameObject* label = nullptr;
    LoadScene([&] {
        auto& camera = GameObject::Create("Main Camera");
        camera.AddComponent<Engine::Camera>().SetBackgroundColor(kPanel);
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<UI::Canvas>();
        label = &GameObject::Create("Label", &canvas.transform());
        auto& text = label->AddComponent<UI::Text>();
        text.SetText("Molehop 123");
        text.SetFontSize(32);
        text.SetColor(Color::white());
        text.SetAlignment(Engine::TextAnchor::MiddleCenter);
        auto& rect = *label->GetComponent<UI::RectTransform>();
        rect.SetSizeDelta({300.0f, 60.0f});
        // Moved off the centre, so that text drawn at the canvas's middle instead of in its
        // rectangle would be counted as outside.
        rect.SetAnchoredPosition({-100.0f, 50.0f});
    });
    host().Frame();
    auto frame = host().Capture();
    Engine::Rect r = PixelRect(*label);
    int inside = 0, outside = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            // Anything that differs from the panel colour by more than 10 counts as text, soft
            // glyph edges included.
            bool text = !Near(PixelAt(*frame, x, y), Color32(kPanel), 10);
            // The right and top edges are excluded, so the rectangle holds exactly its width times
            // its height in pixels.
            bool within = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            (within ? inside : outside) += text ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 600);  // eleven glyphs of 32 pixels
    EXPECT_EQ(outside, 0);
}

TEST_F(UiTest, FilledImagesShowTheirShareFromTheirOrigin) {
    struct Case {
        const char* name;
        UI::Image::FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty;  // points in the image, from (-1, -1) bottom-left to (1, 1) top-right
    };
    using Fill = UI::Image::FillMethod;
    // Each case has one point that must be filled and one that must not. A quarter of the full
    // circle, clockwise from the bottom, covers the bottom left; three quarters leave only the
    // bottom right empty. The quarter circle around the bottom-left corner starts at the left
    // edge, so half of it fills what lies above the diagonal: (0.2, 0.8) is in, (0.8, 0.2) is out.
    const Case cases[] = {
        {"horizontal from the left", Fill::Horizontal, 0, 0.5f, {-0.5f, 0.0f}, {0.5f, 0.0f}},
        {"horizontal from the right", Fill::Horizontal, 1, 0.5f, {0.5f, 0.0f}, {-0.5f, 0.0f}},
        {"vertical from the bottom", Fill::Vertical, 0, 0.25f, {0.0f, -0.8f}, {0.0f, 0.0f}},
        {"radial from the bottom, clockwise", Fill::Radial360, 0, 0.25f, {-0.5f, -0.5f}, {0.5f, -0.5f}},
        {"radial, three quarters", Fill::Radial360, 0, 0.75f, {0.5f, 0.5f}, {0.5f, -0.5f}},
        {"quarter circle from the bottom-left", Fill::Radial90, 0, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = nullptr;
        LoadScene([&] {
            GameObject::Create("Main Camera").AddComponent<Engine::Camera>().SetBackgroundColor(kPanel);
            auto& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<UI::Canvas>();
            object = &GameObject::Create("Fill", &canvas.transform());
            auto& image = object->AddComponent<UI::Image>();
            image.SetColor(Color(1.0f, 0.5f, 0.0f));
            image.SetType(UI::Image::Type::Filled);
            image.SetFillMethod(c.method);
            image.SetFillOrigin(c.origin);
            image.SetFillAmount(c.amount);
            object->GetComponent<UI::RectTransform>()->SetSizeDelta({200.0f, 200.0f});
        });
        host().Frame();
        auto frame = host().Capture();
        Engine::Rect r = PixelRect(*object);
        auto at = [&](const Vector2& p) {
            // Maps -1..1 to the rectangle: in a width of 200, x = -0.5 falls 50 pixels from the
            // left edge.
            return PixelAt(*frame, static_cast<int>(r.x + (p.x + 1.0f) * 0.5f * r.width),
                           static_cast<int>(r.y + (p.y + 1.0f) * 0.5f * r.height));
        };
        EXPECT_TRUE(Near(at(c.filled), Color32(Color(1.0f, 0.5f, 0.0f))));
        EXPECT_TRUE(Near(at(c.empty), Color32(kPanel)));
    }
}

TEST_F(UiTest, AClickAtTheButtonsPixelsReachesItAndAClickBesideItDoesNot) {
    runtime().LoadSceneNow("Game Play");
    host().Frame();
    GameObject* button = GameObject::Find("btnPause");
    GameObject* start = GameObject::Find("PanelStart");
    // Both objects are looked up by name and used through pointers, so the test stops here if the
    // scene lacks one.
    ASSERT_NE(button, nullptr);
    ASSERT_NE(start, nullptr);
    int clicks = 0;
    button->GetComponent<UI::Button>()->onClick().AddListener([&] { ++clicks; });
    // Read once for both clicks, so the button must stay where it is when the round starts.
    Engine::Rect r = PixelRect(*button);
    auto click = [&](const Vector2& at) {
        // The pointer moves to the spot before the press, as a real mouse would, and a few frames
        // then let the click take effect.
        PushMouse(SDL_MOUSEMOTION, host(), at);
        PushMouse(SDL_MOUSEBUTTONDOWN, host(), at);
        PushMouse(SDL_MOUSEBUTTONUP, host(), at);
        for (int i = 0; i < 3; ++i) host().Frame();
    };

    // Beside the button the click reaches the start panel under it, which starts the round.
    click({r.x + r.width + 20.0f, r.y + r.height * 0.5f});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(start->activeSelf());

    click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    EXPECT_EQ(clicks, 1);
    // The screen's own listener paused the round.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
}

TEST_F(UiTest, AScrollViewShowsItsContentOnlyInItsViewport) {
    GameObject* view = nullptr;
    LoadScene([&] {
        GameObject::Create("Main Camera").AddComponent<Engine::Camera>().SetBackgroundColor(kPanel);
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<UI::Canvas>();
        view = &GameObject::Create("View", &canvas.transform());
        view->AddComponent<UI::RectTransform>().SetSizeDelta({200.0f, 100.0f});
        auto& scroll = view->AddComponent<UI::ScrollRect>();
        auto& content = GameObject::Create("Content", &view->transform());
        content.AddComponent<UI::Image>().SetColor(Color(0.0f, 0.8f, 0.4f));
        // The content is as wide as the view but four times as high, so it has 300 units that must
        // be cut off.
        content.GetComponent<UI::RectTransform>()->SetSizeDelta({200.0f, 400.0f});
        scroll.SetContent(content.GetComponent<UI::RectTransform>());
    });
    host().Frame();
    auto frame = host().Capture();
    Engine::Rect r = PixelRect(*view);
    // The middle of the view, which is 200 by 100.
    EXPECT_TRUE(Near(PixelAt(*frame, static_cast<int>(r.x + 100), static_cast<int>(r.y + 50)),
                     Color32(Color(0.0f, 0.8f, 0.4f))));
    // 20 pixels above the view's top edge: content drawn without clipping could show here, so the
    // panel colour is required.
    EXPECT_TRUE(Near(PixelAt(*frame, static_cast<int>(r.x + 100), static_cast<int>(r.y + r.height + 20)),
                     Color32(kPanel)));
}

TEST_F(UiTest, AnOpenDropDownTakesAClickOnOneOfItsOptions) {
    UI::Dropdown* dropdown = nullptr;
    LoadScene([&] {
        GameObject::Create("Main Camera").AddComponent<Engine::Camera>();
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<UI::Canvas>();
        auto& object = GameObject::Create("Choice", &canvas.transform());
        object.AddComponent<UI::Image>();
        object.GetComponent<UI::RectTransform>()->SetSizeDelta({160.0f, 40.0f});
        dropdown = &object.AddComponent<UI::Dropdown>();
        dropdown->AddOptions(std::vector<std::string>{"Easy", "Normal", "Hard"});
    });
    // No option has the index -1, so the value shows whether the listener was called at all.
    int changed = -1;
    dropdown->onValueChanged().AddListener([&](int value) { changed = value; });
    dropdown->Show();
    host().Frame();
    // The renderer itself tells where it draws the options, each as x, y, width and height, so the
    // click follows its layout.
    auto rows = Render::UiRenderer::OptionRows(*dropdown);
    ASSERT_EQ(rows.size(), 3u);
    // The middle of the row at index 2, which is the third option, "Hard"; the value expected
    // below is therefore 2.
    Vector2 second(rows[2].x + rows[2].z * 0.5f, rows[2].y + rows[2].w * 0.5f);
    PushMouse(SDL_MOUSEBUTTONDOWN, host(), second);
    // Press and release are both queued before the one frame that follows, and that frame must
    // handle the whole click.
    PushMouse(SDL_MOUSEBUTTONUP, host(), second);
    host().Frame();
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_FALSE(dropdown->expanded());
}

TEST_F(UiTest, EscapeIsTheBackKey) {
    LoadScene([] { GameObject::Create("Main Camera").AddComponent<Engine::Camera>(); });
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    // One frame for each event: the press is read after the first and the release after the
    // second.
    host().Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    host().Frame();
    EXPECT_TRUE(Engine::Input::GetKeyUp(Engine::KeyCode::Escape));
}

// When the settings cannot reach the disk, a banner across the top says so for a few seconds, over
// every scene, and the game goes on.
TEST_F(UiTest, AFullDiskShowsAShortNoticeAcrossTheTop) {
    FullDiskVfs disk;
    LoadScene([] {});
    auto& notice = Desktop::StorageNotice::Create();
    // Runs one frame with a fixed step and samples a point 8 pixels from the left and 8 below the
    // top, inside the banner when it shows. Each call therefore also moves the notice's time on by
    // 1/60 second.
    auto bandPixel = [&] {
        host().Frame(1.0 / 60.0);
        return PixelAt(*host().Capture(), 8, kHeight - 8);
    };
    // Taken while the disk still accepts writes, as the picture to compare with both while the
    // notice shows and after it has gone.
    Color32 before = bandPixel();
    EXPECT_FALSE(notice.showing());

    disk.SetFull(true);
    Engine::PlayerPrefs::SetInt("higscore0", 12);
    Color32 shown = bandPixel();
    EXPECT_TRUE(notice.showing());
    // Checks for a mainly red band without fixing its exact shade.
    EXPECT_GT(shown.r, 110);
    EXPECT_LT(shown.g, 60);
    EXPECT_FALSE(Near(shown, before, 20));
    LoadScene([] {});  // kept across loads
    EXPECT_TRUE(Near(bandPixel(), shown));

    // 60 steps of 1/60 second for each of kSeconds; with the frames already run by bandPixel this
    // goes past the notice's time. Fixed steps keep this independent of the machine's speed.
    for (int i = 0; i < 60 * Desktop::StorageNotice::kSeconds; ++i) host().Frame(1.0 / 60.0);
    EXPECT_FALSE(notice.showing());
    EXPECT_TRUE(Near(bandPixel(), before));
    // The value can still be read although it was set while the disk was full.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("higscore0"), 12);
}

}  // namespace Testing
