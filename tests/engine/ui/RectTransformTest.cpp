/*
 * Layout is checked as numbers: where anchors, pivot, size and canvas scale put a rectangle on a
 * screen of 1000 × 2000 pixels. The tests set the layout values of a widget and compare its world
 * corners, which for these canvases are screen pixels. The scale rules are first checked on a
 * scaler without a canvas, then on the fixture's canvas, where a frame has to pass before a new
 * scale or screen size is checked.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiTest.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class RectTransformTest : public Testing::UiTest {};

// Corner 0 is the one with the smallest x and y and corner 2 lies opposite, so these two fix an
// unrotated rectangle. The tolerance absorbs rounding.
void ExpectCorners(const RectTransform& r, Vector2 min, Vector2 max) {
    auto c = r.GetWorldCorners();
    EXPECT_NEAR(c[0].x, min.x, 1e-3);
    EXPECT_NEAR(c[0].y, min.y, 1e-3);
    EXPECT_NEAR(c[2].x, max.x, 1e-3);
    EXPECT_NEAR(c[2].y, max.y, 1e-3);
}

TEST_F(RectTransformTest, ARootCanvasCoversTheScreenAndLaysChildrenOutFromAnchorsAndPivot) {
    auto& root = *canvas.GetComponent<RectTransform>();
    EXPECT_EQ(canvas.pixelRect(), Rect(0, 0, 1000, 2000));
    ExpectCorners(root, {0, 0}, {1000, 2000});

    // Centred by default; a pivot at the top edge hangs the rectangle below its position.
    auto& box = MakeImage("box", {100, 50}, {200, 100}).rectTransform();
    // The canvas centre (500, 1000) plus (100, 50) gives (600, 1050), with half the size on either
    // side.
    ExpectCorners(box, {500, 1000}, {700, 1100});
    box.SetPivot({0.5f, 1.0f});
    EXPECT_EQ(box.anchoredPosition(), Vector2(100, 50));
    // The position stays at y 1050 but now marks the top edge, so the box reaches down to 950.
    ExpectCorners(box, {500, 950}, {700, 1050});

    // Anchored to the top-right corner.
    auto& corner = MakeImage("corner", {-10, -10}, {50, 50}).rectTransform();
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    // Counted from the new anchor, the pivot lands at (990, 1990), and the 50 × 50 rectangle
    // extends left and down from there.
    corner.SetAnchoredPosition({-10, -10});
    ExpectCorners(corner, {940, 1940}, {990, 1990});

    // Stretched over the parent, less a margin of 20 on each side.
    auto& fill = MakeImage("fill", {0, 0}, {-40, -40}, &box.transform()).rectTransform();
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    // Between spread anchors the size is the parent's plus the size delta: 200 - 40 = 160 and 100
    // - 40 = 60.
    EXPECT_EQ(fill.size(), Vector2(160, 60));
    ExpectCorners(fill, {520, 970}, {680, 1030});
    // Takes the wanted size itself, not a delta: within a parent 100 high, 80 amounts to a delta
    // of -20.
    fill.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    EXPECT_EQ(fill.size(), Vector2(160, 80));
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentIsResized) {
    // A list's content, sized for 12 rows and a last row, growing downwards from its top edge.
    auto& content = MakeImage("content", {0, 0}, {100, 100}).rectTransform();
    auto& row = MakeImage("row", {0, -110}, {1102, 220}, &content.transform()).rectTransform();
    row.SetAnchorMin({0.5f, 1});
    row.SetAnchorMax({0.5f, 1});
    row.SetAnchoredPosition({0, -110});
    content.SetPivot({0.5f, 1});
    // Resized after the row was placed, so a row that kept its world position instead of its
    // anchored one would fail here.
    content.SetSizeDelta({1102, 220 * 13});
    EXPECT_EQ(content.size(), Vector2(1102, 2860));
    EXPECT_EQ(row.anchoredPosition(), Vector2(0, -110));
    // The row's top edge is the content's top edge, at the canvas centre.
    ExpectCorners(row, {500 - 551, 1000 - 220}, {500 + 551, 1000});
}

TEST_F(RectTransformTest, ACanvasScalerFitsTheReferenceResolutionToTheScreen) {
    // Stands alone without a canvas: `ScaleFactorFor` is given the screen size as an argument.
    CanvasScaler scaler;
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    struct Case {
        Vector2 screen;
        float match;
        CanvasScaler::ScreenMatchMode mode;
        float expected;
    };
    using Mode = CanvasScaler::ScreenMatchMode;
    // A screen of 1080 × 3840 is 1 times the reference width and 2 times its height. Match 0 takes
    // the width's ratio, match 1 the height's, and 0.5 their geometric mean, the root of 2. Expand
    // takes the smaller ratio and Shrink the larger.
    for (Case c :
         {Case{{540, 960}, 0.0f, Mode::MatchWidthOrHeight, 0.5f},
          Case{{1080, 3840}, 0.0f, Mode::MatchWidthOrHeight, 1.0f},
          Case{{1080, 3840}, 1.0f, Mode::MatchWidthOrHeight, 2.0f},
          Case{{1080, 3840}, 0.5f, Mode::MatchWidthOrHeight, 1.41421356f},
          Case{{1080, 3840}, 0.0f, Mode::Expand, 1.0f}, Case{{1080, 3840}, 0.0f, Mode::Shrink, 2.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        scaler.SetMatchWidthOrHeight(c.match);
        scaler.SetScreenMatchMode(c.mode);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5);
    }
}

TEST_F(RectTransformTest, AScaledCanvasMapsLayoutUnitsToPixelsAndFollowsTheScreen) {
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({2000, 4000});
    auto& button = MakeButton("button", {100, 0}, {200, 100});
    StepFrames(1);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->size(), Vector2(2000, 4000));
    // At scale 0.5 the centre moves 100 × 0.5 = 50 pixels right to (550, 1000), and the button
    // measures 100 × 50 pixels.
    ExpectCorners(*button.GetComponent<RectTransform>(), {500, 975}, {600, 1025});

    Screen::SetResolution(2000, 4000);
    StepFrames(1);
    EXPECT_EQ(canvas.pixelRect(), Rect(0, 0, 2000, 4000));
    // The screen now equals the reference, so the scale is 1: the centre is (1100, 2000) and the
    // size 200 × 100 pixels.
    ExpectCorners(*button.GetComponent<RectTransform>(), {1000, 1950}, {1200, 2050});
}

}  // namespace
