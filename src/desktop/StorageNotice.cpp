/*
 * Builds a red band with a line of text on an object kept across scene loads, then polls the
 * preferences' storage problem on each Update to switch that band on or off.
 */
#include "desktop/StorageNotice.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Desktop {

using namespace Engine;
using namespace Engine::UI;

StorageNotice& StorageNotice::Create() {
    auto& root = GameObject::Create("Storage Notice");
    DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
    auto& notice = root.AddComponent<StorageNotice>();

    auto& band = GameObject::Create("Band", &root.transform()).AddComponent<Image>();
    band.SetColor(Color(0.55f, 0.08f, 0.08f, 0.92f));
    band.SetRaycastTarget(false);
    RectTransform& rect = band.rectTransform();
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 56.0f});
    // Half the height of 56, so with a centred pivot the band's upper edge meets the top of the
    // canvas.
    rect.SetAnchoredPosition({0.0f, -28.0f});

    auto& text = GameObject::Create("Text", &band.transform()).AddComponent<Text>();
    text.SetText("Progress cannot be saved to the disk right now; it is kept while the game runs.");
    text.SetFontSize(24);
    text.SetColor(Color::white());
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    text.rectTransform().SetSizeDelta({1600.0f, 56.0f});
    notice.text_ = Ref<Text>(&text);
    // Only the band is hidden; the root stays active, so Update goes on polling.
    band.gameObject().SetActive(false);
    return notice;
}

void StorageNotice::Update() {
    std::string problem = PlayerPrefs::storageProblem();
    if (!text_) return;
    GameObject& band = text_->transform().parent()->gameObject();
    // A changed problem text restarts the six seconds, and a change to empty hides the band
    // through the test below.
    if (problem != shownProblem_) {
        shownProblem_ = problem;
        hideAt_ = Time::realtimeSinceStartup() + kSeconds;
    }
    band.SetActive(!problem.empty() && Time::realtimeSinceStartup() < hideAt_);
}

// The text object itself is never switched off here, so its state in the hierarchy follows the
// band's.
bool StorageNotice::showing() const {
    return text_ && text_->gameObject().activeInHierarchy();
}

}  // namespace Desktop
