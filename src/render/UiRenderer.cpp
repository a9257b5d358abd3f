/*
 * Paints the active root canvases in pixel coordinates with y upwards, walking each transform tree
 * parent first so that later nodes cover earlier ones. Images become quads or triangle fans and
 * texts one quad per glyph, all gathered in the shared batch. Expanded dropdowns are only noted
 * during the walk and painted after it, above every canvas. Clipping is the GL scissor, which
 * SetClip moves after flushing the batch. Painting and pressing both take their rows from
 * OptionRows, so they agree on where an option lies.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/GpuCache.h"
#include "render/QuadBatch.h"

namespace Render {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::Image;

constexpr float kDegrees = Engine::Mathf::Deg2Rad;

// A point of the image's rectangle from unit coordinates (s, t): corners are bottom-left, top-left,
// top-right, bottom-right.
struct Quad {
    Vector3 corner[4];
    Vector2 uvMin, uvMax;
    // Built from the two edges that meet at corner 0, so a rotated rectangle works too; corner 2
    // is not read and has to complete the parallelogram.
    Vector3 At(float s, float t) const {
        return corner[0] + (corner[3] - corner[0]) * s + (corner[1] - corner[0]) * t;
    }
    Vector2 Uv(float s, float t) const { return uvMin + (uvMax - uvMin) * Vector2(s, t); }
};

// Where a ray from `c` at `angle` (radians) leaves the unit square.
Vector2 ExitPoint(const Vector2& c, float angle) {
    Vector2 d(std::cos(angle), std::sin(angle));
    // The side reached first ends the ray, so the smallest t wins: from (0.5, 0.5) at 45 degrees t
    // is about 0.707 and the exit is (1, 1). The 1e-6 limits matter because the cosine of 90
    // degrees is not exactly 0 in floats; from a centre on the left side, a tiny negative d.x
    // would otherwise end the ray at t = 0.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return glm::clamp(c + d * t, Vector2(0.0f), Vector2(1.0f));
}

// Centre, first angle (degrees, anticlockwise from +x) and span of a radial fill; the fill turns
// clockwise (decreasing angles) unless told otherwise.
struct Radial {
    Vector2 centre;
    float start, span;
};

Radial RadialOf(const Image& image) {
    // The second remainder brings negative origins into 0 to 3: -1 becomes 3.
    int origin = ((image.fillOrigin() % 4) + 4) % 4;
    bool clockwise = image.fillClockwise();
    switch (image.fillMethod()) {
        case Image::FillMethod::Radial90: {
            const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // The clockwise start; the other direction begins at the far end of the same quarter.
            // Origin 0 runs from 90 down to 0, or from 0 up to 90.
            float start = 90.0f - 90.0f * origin;
            return {corners[origin], clockwise ? start : start - 90.0f, 90.0f};
        }
        case Image::FillMethod::Radial180: {
            const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // Origin 1 is the middle of the left side: clockwise from 90 (up) to -90 (down), the
            // half turn that stays inside the square.
            float start = 180.0f - 90.0f * origin;
            return {edges[origin], clockwise ? start : start - 180.0f, 180.0f};
        }
        default:
            // Origin 0 starts at the bottom, 1 at the right, 2 at the top, 3 at the left. A full
            // circle begins at the same angle in either direction.
            return {{0.5f, 0.5f}, -90.0f + 90.0f * origin, 360.0f};
    }
}

}  // namespace

void UiRenderer::Draw(const Engine::Runtime& runtime, int width, int height) {
    std::vector<Engine::UI::Canvas*> roots;
    for (Engine::UI::Canvas* canvas : runtime.FindObjectsOfType<Engine::UI::Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    // Stable, so canvases of equal order keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
    // Emptied before the early return, so no pointers from the last frame stay behind.
    openDropdowns_.clear();
    if (roots.empty()) return;

    GlProgram& p = context_.screen;
    p.Use();
    p.Set("uProjection",
          glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f, 10000.0f));
    p.Set("uTexture", 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: half-transparent over
    // 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindSampler(0, context_.screenSampler);
    glEnable(GL_SCISSOR_TEST);
    SetClip({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    for (Engine::UI::Canvas* canvas : roots) DrawNode(canvas->transform());
    // Each scroll view has put its clip back by now, so a list can reach beyond the viewport its
    // dropdown sits in.
    for (const auto* dropdown : openDropdowns_) DrawDropdownList(*dropdown);
    // The last gathered triangles need the scissor, sampler and blending that are undone next.
    context_.batch.Flush();
    glDisable(GL_SCISSOR_TEST);
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
}

void UiRenderer::DrawNode(Engine::Transform& node) {
    Engine::GameObject& object = node.gameObject();
    // Ends the walk for the whole subtree, not just this object.
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (auto* image = dynamic_cast<const Image*>(component.get())) {
            if (image->isActiveAndEnabled()) DrawImage(*image);
        } else if (auto* text = dynamic_cast<const Engine::UI::Text*>(component.get())) {
            if (text->isActiveAndEnabled()) DrawText(*text);
        } else if (auto* dropdown = dynamic_cast<const Engine::UI::Dropdown*>(component.get())) {
            if (dropdown->isActiveAndEnabled() && dropdown->expanded()) openDropdowns_.push_back(dropdown);
        }
    }
    // A scroll view shows its content only inside its viewport.
    auto* scroll = object.GetComponent<Engine::UI::ScrollRect>();
    bool clip = scroll && scroll->isActiveAndEnabled() && scroll->viewport();
    // The node's own components were drawn under the outer clip; only its children get the
    // narrower one.
    Engine::Vector4 saved = clip_;
    if (clip) {
        // Intersected with the clip in force, so nested views can only shrink it: 100 to 900
        // inside 0 to 800 leaves 100 to 800. Opposite corners with min and max also cover a
        // mirrored viewport.
        auto corners = scroll->viewport()->GetWorldCorners();
        float x0 = std::max(clip_.x, std::min(corners[0].x, corners[2].x));
        float y0 = std::max(clip_.y, std::min(corners[0].y, corners[2].y));
        float x1 = std::min(clip_.z, std::max(corners[0].x, corners[2].x));
        float y1 = std::min(clip_.w, std::max(corners[0].y, corners[2].y));
        // Without overlap the far edge would fall before the near one, and glScissor rejects
        // negative sizes. A viewport from 900 to 1000 in a clip ending at 800 becomes 900 to 900,
        // which is empty.
        SetClip({x0, y0, std::max(x0, x1), std::max(y0, y1)});
    }
    for (int i = 0; i < node.childCount(); ++i) DrawNode(node.GetChild(i));
    if (clip) SetClip(saved);
}

void UiRenderer::SetClip(const Engine::Vector4& clip) {
    // What is gathered so far belongs to the old clip and must be drawn under it.
    context_.batch.Flush();
    clip_ = clip;
    // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes x 10 and
    // width 11.
    auto x = static_cast<GLint>(std::floor(clip.x)), y = static_cast<GLint>(std::floor(clip.y));
    glScissor(x, y, static_cast<GLsizei>(std::ceil(clip.z)) - x, static_cast<GLsizei>(std::ceil(clip.w)) - y);
}

void UiRenderer::DrawImage(const Image& image) {
    auto corners = image.rectTransform().GetWorldCorners();
    Quad q{{corners[0], corners[1], corners[2], corners[3]}, Vector2(0.0f), Vector2(1.0f)};
    GLuint texture = context_.cache.whiteTexture();
    if (const auto& sprite = image.sprite(); sprite && sprite->texture() && sprite->texture()->width() > 0) {
        texture = context_.cache.Texture(sprite->texture());
        auto tw = static_cast<float>(sprite->texture()->width()),
             th = static_cast<float>(sprite->texture()->height());
        Engine::Rect r = sprite->rect();
        q.uvMin = {r.x / tw, r.y / th};
        q.uvMax = {(r.x + r.width) / tw, (r.y + r.height) / th};
        if (image.preserveAspect() && r.height > 0.0f) {
            // Shrink the drawn rectangle to the sprite's proportions, centred.
            float w = glm::length(corners[3] - corners[0]), h = glm::length(corners[1] - corners[0]);
            float spriteAspect = r.width / r.height;
            // The fraction of each side to keep. A square sprite in a 200 by 100 rectangle keeps
            // (0.5, 1), which gives lo (0.25, 0) and hi (0.75, 1).
            Vector2 keep = w / std::max(h, 1e-6f) > spriteAspect
                               ? Vector2(spriteAspect * h / w, 1.0f)
                               : Vector2(1.0f, w / spriteAspect / std::max(h, 1e-6f));
            Vector2 lo = (Vector2(1.0f) - keep) * 0.5f, hi = lo + keep;
            // A copy, because At has to read the old corners until all four new ones are known.
            // The texture coordinates stay, so the whole sprite fits the smaller rectangle.
            Quad shrunk = q;
            shrunk.corner[0] = q.At(lo.x, lo.y);
            shrunk.corner[1] = q.At(lo.x, hi.y);
            shrunk.corner[2] = q.At(hi.x, hi.y);
            shrunk.corner[3] = q.At(hi.x, lo.y);
            q = shrunk;
        }
    }
    Color color = image.color();
    float amount = image.fillAmount();
    // Position and texture coordinates are cut alike, so a partial fill reveals part of the
    // picture instead of squeezing it: a horizontal fill of 0.25 from origin 0 shows the left
    // quarter.
    auto quad = [&](float s0, float t0, float s1, float t1) {
        Vector3 c[4] = {q.At(s0, t0), q.At(s0, t1), q.At(s1, t1), q.At(s1, t0)};
        Vector2 uv[4] = {q.Uv(s0, t0), q.Uv(s0, t1), q.Uv(s1, t1), q.Uv(s1, t0)};
        context_.batch.Quad(texture, c, uv, color);
    };
    if (image.type() != Image::Type::Filled) {
        quad(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    if (amount <= 0.0f) return;
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
            if (image.fillOrigin() == 1)
                quad(1.0f - amount, 0.0f, 1.0f, 1.0f);
            else
                quad(0.0f, 0.0f, amount, 1.0f);
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin() == 1)
                quad(0.0f, 1.0f - amount, 1.0f, 1.0f);
            else
                quad(0.0f, 0.0f, 1.0f, amount);
            return;
        default:
            break;
    }
    Radial radial = RadialOf(image);
    float sweep = radial.span * amount;
    float from = radial.start, to = image.fillClockwise() ? radial.start - sweep : radial.start + sweep;
    // The fan's angles: both ends, and every direction to a corner in between, so each slice meets
    // one edge only.
    std::vector<float> angles = {from, to};
    const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float lo = std::min(from, to), hi = std::max(from, to);
    // A slice spanning a corner would cut it off with a straight edge. A clockwise quarter of a
    // full circle from origin 0 runs from -90 to -180; the corner at -135 splits it into two
    // triangles that meet in (0, 0).
    for (const Vector2& corner : square) {
        Vector2 d = corner - radial.centre;
        // A quarter fill is centred on a corner, which then has no direction of its own.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) / kDegrees;
        // atan2 stays within -180 to 180, while full fills reach from -450 (origin 0, clockwise)
        // to 540 (origin 3, anticlockwise), so whole turns are tried as well. The ends are
        // excluded because they are already in the list.
        for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f})
            if (a + turn > lo && a + turn < hi) angles.push_back(a + turn);
    }
    std::sort(angles.begin(), angles.end());
    auto vertex = [&](const Vector2& st) {
        Vector3 p = q.At(st.x, st.y);
        Vector2 uv = q.Uv(st.x, st.y);
        return QuadBatch::Vertex{p.x, p.y, p.z, uv.x, uv.y, color.r, color.g, color.b, color.a};
    };
    QuadBatch::Vertex centre = vertex(radial.centre);
    // Neighbouring angles make one triangle each. Sorting has made them ascend for either
    // direction, and with culling off the winding does not matter.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = ExitPoint(radial.centre, angles[i] * kDegrees),
                b = ExitPoint(radial.centre, angles[i + 1] * kDegrees);
        context_.batch.Triangle(texture, centre, vertex(a), vertex(b));
    }
}

void UiRenderer::TextInRect(const std::string& text, const std::string& font, int pixelSize, int alignment,
                            const Vector2& min, const Vector2& max, const Color& color) {
    if (text.empty() || pixelSize <= 0) return;
    float width = max.x - min.x;
    FontAtlas::Layout layout = context_.fonts.Lay(text, font, pixelSize, width);
    // The alignment counts by rows of three from the top left: 5 gives column 1 (right) and row
    // 0.5 (middle).
    float column = static_cast<float>(alignment % 3) * 0.5f, row = static_cast<float>(alignment / 3) * 0.5f;
    // Moves down by the row's share of the free height: 100 high with 40 of text in the middle row
    // starts 30 below the top.
    float top = max.y - row * ((max.y - min.y) - layout.size.y);
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const auto& g = layout.glyphs[i];
        float lineWidth = layout.lineWidths[static_cast<std::size_t>(layout.lineOfGlyph[i])];
        // Whole pixels, since linear sampling blurs a glyph that lies between two. Each line is
        // aligned by its own width.
        float x = std::round(min.x + column * (width - lineWidth) + g.topLeft.x);
        // The layout measures downwards from its top, the screen upwards, hence the subtraction.
        float y = std::round(top - g.topLeft.y);
        Vector3 c[4] = {
            {x, y - g.size.y, 0}, {x, y, 0}, {x + g.size.x, y, 0}, {x + g.size.x, y - g.size.y, 0}};
        Vector2 uv[4] = {g.uvMin, {g.uvMin.x, g.uvMax.y}, g.uvMax, {g.uvMax.x, g.uvMin.y}};
        context_.batch.Quad(context_.fonts.texture(), c, uv, color);
    }
}

void UiRenderer::DrawText(const Engine::UI::Text& text) {
    auto corners = text.rectTransform().GetWorldCorners();
    // Only an upright box is kept, so a rotated text is still drawn level.
    Vector2 min(std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y));
    Vector2 max(std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y));
    float scale = std::fabs(text.transform().lossyScale().y);
    // The scale goes into the glyph size instead of stretching the quads: size 20 at scale 1.5 is
    // laid out at 30 pixels.
    auto pixels = static_cast<int>(std::lround(text.fontSize() * scale));
    TextInRect(text.text(), text.font(), pixels, static_cast<int>(text.alignment()), min, max, text.color());
}

bool UiRenderer::PressOptionAt(Engine::Runtime& runtime, const Engine::Vector2& at) {
    for (auto* dropdown : runtime.FindObjectsOfType<Engine::UI::Dropdown>()) {
        if (!dropdown->expanded()) continue;
        auto rows = OptionRows(*dropdown);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            // Takes the same pixel coordinates as the drawing, y upwards. Edges count as inside,
            // so a press on a shared border goes to the upper row, which is tried first.
            if (at.x >= r.x && at.x <= r.x + r.z && at.y >= r.y && at.y <= r.y + r.w) {
                dropdown->Choose(static_cast<int>(i));
                return true;
            }
        }
    }
    return false;
}

std::vector<Engine::Vector4> UiRenderer::OptionRows(const Engine::UI::Dropdown& dropdown) {
    auto corners =
        dropdown.transform().gameObject().GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
    // Rows are x, y, width and height, each as large as the dropdown and stacked below its lower
    // edge: with that edge at 300 and a height of 40, they start at y 260, 220 and so on.
    float x = std::min(corners[0].x, corners[2].x), w = std::fabs(corners[2].x - corners[0].x);
    float h = std::fabs(corners[2].y - corners[0].y), top = std::min(corners[0].y, corners[2].y);
    std::vector<Engine::Vector4> rows;
    for (std::size_t i = 0; i < dropdown.options().size(); ++i)
        rows.emplace_back(x, top - h * static_cast<float>(i + 1), w, h);
    return rows;
}

void UiRenderer::DrawDropdownList(const Engine::UI::Dropdown& dropdown) {
    auto rows = OptionRows(dropdown);
    float scale = std::fabs(dropdown.transform().lossyScale().y);
    static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // A value outside the list simply highlights no row.
        bool chosen = static_cast<int>(i) == dropdown.value();
        float x = r.x, y = r.y, w = r.z, h = r.w;
        Vector3 c[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
        context_.batch.Quad(context_.cache.whiteTexture(), c, uv,
                            chosen ? Color(0.86f, 0.9f, 1.0f) : Color(0.98f, 0.98f, 1.0f));
        // There is no depth test, so the label has to follow its row's background.
        TextInRect(dropdown.options()[i].text, "", static_cast<int>(std::lround(18.0f * scale)),
                   static_cast<int>(Engine::TextAnchor::MiddleCenter), {x, y}, {x + w, y + h},
                   Engine::UI::Text::kDefaultColor);
    }
}

}  // namespace Render
