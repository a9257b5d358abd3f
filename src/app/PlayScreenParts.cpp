/*
 * Keeps the play canvas readable: two components compare active flags once a frame in LateUpdate,
 * and the third reads its number only when it is enabled.
 */
#include "app/PlayScreenParts.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "gameplay/catalogue/PlayerPrefsController.h"

using namespace Engine;

void HudCover::LateUpdate() {
    if (!hud) return;
    bool covered =
        std::any_of(panels.begin(), panels.end(), [](const auto& p) { return p && p->activeSelf(); });
    // Equal flags mean the hud is in the wrong state, so SetActive runs on a change only.
    if (hud->activeSelf() == covered) hud->SetActive(!covered);
}

void PointTextStack::LateUpdate() {
    // Dropping destroyed texts first lets the last loop dereference what is left.
    std::erase_if(shown_, [](const auto& text) { return !text || !text->activeSelf(); });
    Transform& place = transform();
    for (int i = 0; i < place.childCount(); ++i) {
        GameObject& text = place.GetChild(i).gameObject();
        bool known =
            std::any_of(shown_.begin(), shown_.end(), [&](const auto& t) { return t.get() == &text; });
        if (text.activeSelf() && !known) shown_.emplace_back(text);
    }
    // Three texts at lineHeight 80 get y -160, -80 and 0, oldest to newest.
    for (std::size_t k = 0; k < shown_.size(); ++k) {
        float below = static_cast<float>(shown_.size() - 1 - k) * lineHeight;
        shown_[k]->transform().SetLocalPosition(Vector3(0.0f, -below, 0.0f));
    }
}

void BestScoreLabel::OnEnable() {
    if (auto* label = GetComponent<UI::Text>())
        label->SetText("BEST " + std::to_string(PlayerPrefsController::getHigScoreMusic(
                                     PlayerPrefsController::MusicPlay())));
}
