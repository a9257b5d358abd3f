/*
 * Builds one promotion out of UI objects and runs it from opening to close. Open creates the
 * object, fills in the fields that Build reads, has the picture, texts and buttons laid out, and
 * then reports "show". From there Update counts the seconds down frame by frame, while the button
 * listeners call Click and Close. The plugin is held weakly and locked for each report, so a view
 * that outlives it still runs but tells no one. Close refuses while seconds remain; otherwise it
 * reports and then destroys the object.
 */
#include "sdk/crosspromo_plugin/PromoView.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/crosspromo_plugin/PromoPicture.h"

namespace Sdk {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;

constexpr int kSortingOrder = 1000;
constexpr int kPictureSize = 256;
constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

// A child rectangle of `parent` between the anchors, at `position` from them, of `size`.
RectTransform& Place(Engine::UI::Graphic& graphic, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                     Vector2 size) {
    auto& rect = graphic.rectTransform();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::UI::Image& MakeImage(const std::string& name, Engine::Transform& parent, const Color& color) {
    auto& image = Engine::GameObject::Create(name, &parent).AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    return image;
}

Engine::UI::Text& MakeText(const std::string& name, Engine::Transform& parent, std::string text, int size,
                           const Color& color = Engine::UI::Text::kDefaultColor) {
    auto& label = Engine::GameObject::Create(name, &parent).AddComponent<Engine::UI::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetColor(color);
    // Clicks have to pass through the caption to the button image beneath it.
    label.SetRaycastTarget(false);
    return label;
}

Engine::UI::Button& MakeButton(const std::string& name, Engine::Transform& parent, const std::string& caption,
                               const Color& color, Vector2 anchor, Vector2 position, Vector2 size,
                               Engine::UI::Text** label = nullptr) {
    auto& image = MakeImage(name, parent, color);
    Place(image, anchor, anchor, position, size);
    // The font is 45% of the button's height, cut to a whole number: a height of 90 gives 40, 70
    // gives 31.
    auto& text =
        MakeText("Text", image.transform(), caption, static_cast<int>(size.y * 0.45f), Color::white());
    // Anchored to opposite corners with no size of its own, the caption covers the whole button.
    Place(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    if (label) *label = &text;
    return image.gameObject().AddComponent<Engine::UI::Button>();
}

}  // namespace

PromoView& PromoView::Open(std::weak_ptr<InHouseAdsPlugin> plugin, PromoKind kind, const PromotedApp& app,
                           ShowScript::Outcome outcome, float seconds) {
    auto& object = Engine::GameObject::Create("[InHouseAdsPlugin] " + app.name);
    Engine::DontDestroyOnLoad(object);
    object.AddComponent<Engine::UI::Canvas>().SetSortingOrder(kSortingOrder);
    // Laid out for a phone held upright; shrunk to fit any other screen whole.
    auto& scaler = object.AddComponent<Engine::UI::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kReferenceResolution);
    scaler.SetScreenMatchMode(Engine::UI::CanvasScaler::ScreenMatchMode::Shrink);
    auto& view = object.AddComponent<PromoView>();
    view.plugin_ = std::move(plugin);
    view.kind_ = kind;
    view.app_ = app;
    view.outcome_ = outcome;
    // Zero, negative and NaN all become 0, which makes the view closable from the start.
    view.remaining_ = seconds > 0.0f ? seconds : 0.0f;
    view.Build();
    if (auto owner = view.plugin_.lock()) owner->Report(kind, "show");
    return view;
}

void PromoView::Build() {
    auto& root = transform();
    bool banner = kind_ == PromoKind::Banner;
    if (!banner) Place(MakeImage("Backdrop", root, {0, 0, 0, 0.75f}), {0, 0}, {1, 1}, {0, 0}, {0, 0});

    // A card in the middle of the screen, or a strip along its bottom for a banner.
    auto& panel = MakeImage("Panel", root, {0.97f, 0.96f, 0.92f, 1});
    // The strip's offset of 90 is half its height of 180, so around a centred pivot it rests on
    // the bottom edge; change the two together.
    if (banner)
        Place(panel, {0, 0}, {1, 0}, {0, 90}, {0, 180});
    else
        Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 860});
    auto& card = panel.transform();

    auto& picture = MakeImage("Picture", card, Color::white());
    auto texture = PromoPicture::Draw(app_.name, kPictureSize);
    picture.SetSprite(
        Engine::Sprite::Create(texture, Engine::Rect(0, 0, kPictureSize, kPictureSize), {0.5f, 0.5f}));
    auto& name = MakeText("Name", card, app_.name, banner ? 40 : 48);
    auto& tagline = MakeText("Tagline", card, app_.tagline, banner ? 24 : 28);
    if (banner) {
        Place(picture, {0, 0.5f}, {0, 0.5f}, {100, 0}, {150, 150});
        Place(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {-60, 30}, {520, 60});
        Place(tagline, {0.5f, 0.5f}, {0.5f, 0.5f}, {-60, -30}, {520, 40});
    } else {
        Place(picture, {0.5f, 1}, {0.5f, 1}, {0, -250}, {400, 400});
        Place(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {560, 70});
        Place(tagline, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -190}, {560, 50});
    }

    // On a banner the button is centred 230 from the right edge and 260 wide, so it ends 100 short
    // of that edge. The close button reaches 80 in from it, which leaves a gap of 20.
    install_ = &MakeButton("Install", card, "Install", {0.20f, 0.65f, 0.30f, 1},
                           banner ? Vector2{1, 0.5f} : Vector2{0.5f, 0},
                           banner ? Vector2{-230, 0} : Vector2{0, 90}, {260, 90});
    close_ =
        &MakeButton("Close", card, "X", {0.30f, 0.30f, 0.30f, 1}, {1, 1}, {-45, -45}, {70, 70}, &countdown_);
    // The listeners hold a checked reference instead of a bare `this`, so a click that arrives
    // after the view is gone does nothing.
    Engine::Ref<PromoView> self(this);
    install_->onClick().AddListener([self] {
        if (self) self->Click();
    });
    close_->onClick().AddListener([self] {
        if (self) self->Close();
    });
    // MakeButton has already captioned the button "X"; the seconds replace that only while there
    // is something to wait for.
    if (!closable()) countdown_->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

void PromoView::Update() {
    using Outcome = ShowScript::Outcome;
    // Scripted endings skip the countdown. The click goes first because Click ignores a closed
    // view, and the seconds are zeroed because Close would otherwise refuse. Finish is not
    // reached, so a reward video ended this way reports no "end".
    if (outcome_ == Outcome::Close || outcome_ == Outcome::Click) {
        if (outcome_ == Outcome::Click) Click();
        remaining_ = 0.0f;
        Close();
        return;
    }
    if (!closable()) {
        remaining_ -= Engine::Time::unscaledDeltaTime();
        // Rounded up, so 4.2 seconds left shows "5" and 0.3 shows "1"; a running countdown never
        // shows "0".
        countdown_->SetText(closable() ? "X" : std::to_string(static_cast<int>(std::ceil(remaining_))));
    }
    // Checked again after the subtraction, so the frame that uses up the last second also finishes
    // the promotion.
    if (closable()) Finish();
}

void PromoView::Finish() {
    // Update comes here on each frame once the view is closable; the flag keeps "end" to a single
    // report.
    if (ended_) return;
    ended_ = true;
    auto plugin = plugin_.lock();
    if (plugin && kind_ == PromoKind::RewardVideo) plugin->Report(kind_, "end");
    // A watched promotion closes itself, after "end" has been reported; with other outcomes it
    // stays until Close is called.
    if (outcome_ == ShowScript::Outcome::Watch) Close();
}

void PromoView::Click() {
    // A click leaves the view open, so further clicks are reported and open the store again until
    // it is closed.
    if (closed_) return;
    if (auto plugin = plugin_.lock()) {
        plugin->Report(kind_, "click");
        plugin->OpenStore(app_);
    }
}

bool PromoView::Close() {
    if (closed_ || !closable()) return false;
    // Set before the plugin is called, so a Close made from inside its reports returns false
    // instead of reporting twice.
    closed_ = true;
    if (auto plugin = plugin_.lock()) {
        plugin->Report(kind_, "close");
        plugin->ViewClosed();
    }
    Engine::Destroy(gameObject());
    return true;
}

}  // namespace Sdk
