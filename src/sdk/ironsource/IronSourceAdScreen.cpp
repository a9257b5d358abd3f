/*
 * Builds the whole ad panel in the constructor, as one tree of engine objects under a single root.
 * Afterwards only the countdown text changes and the close button is switched on. The references
 * kept here are tested before use, because the panel can be destroyed from outside while this
 * object lives on.
 */
#include "sdk/ironsource/IronSourceAdScreen.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Stretches the rectangle over its parent's.
void Fill(RectTransform& rect) {
    // With the anchors on the parent's corners, the size delta is a difference from the parent's
    // size, so zero means an exact fit.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
}

// Callers override these defaults through the returned label where they need to, as the close
// button does.
Text& AddText(Transform& parent, const std::string& name, const std::string& text, int size,
              Vector2 position) {
    auto& label = GameObject::Create(name, &parent).AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(Color::white());
    label.SetAlignment(TextAnchor::MiddleCenter);
    // Labels take no presses, so a press on the text still reaches the button behind it.
    label.SetRaycastTarget(false);
    label.rectTransform().SetSizeDelta({900.0f, 120.0f});
    label.rectTransform().SetAnchoredPosition(position);
    return label;
}

}  // namespace

IronSourceAdScreen::IronSourceAdScreen(const std::string& title, std::function<void()> onTap,
                                       std::function<void()> onClose) {
    auto& root = GameObject::Create("IronSource Ad");
    DontDestroyOnLoad(root);
    root_ = &root;
    root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);

    auto& backdrop = GameObject::Create("Backdrop", &root.transform()).AddComponent<Image>();
    backdrop.SetColor(Color(0.05f, 0.05f, 0.08f, 0.96f));
    Fill(backdrop.rectTransform());
    backdrop.gameObject().AddComponent<Button>().onClick().AddListener(std::move(onTap));

    AddText(backdrop.transform(), "Title", title, 56, {0.0f, 120.0f});
    countdown_ = &AddText(backdrop.transform(), "Countdown", "", 96, {0.0f, -60.0f});

    auto& closeImage = GameObject::Create("Close", &backdrop.transform()).AddComponent<Image>();
    closeImage.SetColor(Color(0.85f, 0.85f, 0.85f, 1.0f));
    RectTransform& closeRect = closeImage.rectTransform();
    // Anchors and pivot share the top right corner, so the button spans 30 to 210 units in from
    // the right edge and 30 to 120 down from the top.
    closeRect.SetAnchorMin({1.0f, 1.0f});
    closeRect.SetAnchorMax({1.0f, 1.0f});
    closeRect.SetPivot({1.0f, 1.0f});
    closeRect.SetSizeDelta({180.0f, 90.0f});
    closeRect.SetAnchoredPosition({-30.0f, -30.0f});
    auto& closeText = AddText(closeImage.transform(), "Label", "Close", 40, {0.0f, 0.0f});
    closeText.SetColor(Color::black());
    closeText.rectTransform().SetSizeDelta({180.0f, 90.0f});
    close_ = &closeImage.gameObject().AddComponent<Button>();
    close_->onClick().AddListener(std::move(onClose));
    // Stays hidden until ShowClose, so the countdown cannot be skipped by a click.
    closeImage.gameObject().SetActive(false);
}

IronSourceAdScreen::~IronSourceAdScreen() {
    if (root_) Destroy(*root_);
}

void IronSourceAdScreen::ShowCountdown(double secondsLeft) {
    // Rounding up turns 2.7 into "3" and 0.2 into "1", so a running countdown does not show "0"
    // early.
    if (countdown_) countdown_->SetText(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
}

void IronSourceAdScreen::ShowClose(const std::string& message) {
    if (countdown_) countdown_->SetText(message);
    if (close_) close_->gameObject().SetActive(true);
}
