/*
 * Turns the play screen's fillPersent into a percent label and stars, using one scale for the
 * offer and another for the results. OnEnable does all the work in one pass, so fillPersent must
 * be final before the panel is switched on. Without a play screen the panel keeps whatever it
 * showed before.
 */
#include "screens/LoadPersent.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "screens/UIGamePlayController.h"
#include "screens/starFxController.h"
#include "sdk/common/AnalyticValue.h"

using Engine::Debug;

int LoadPersent::RankFor(float p) {
    if (p < 0.5f) return 1;
    if (p < 1.0f) return 2;
    return 3;
}

int LoadPersent::OfferStarsFor(float p) {
    // Differs from RankFor at both ends: a share of 0 lights nothing here but ranks 1 there, and
    // 0.995 lights three stars here but ranks 2 there.
    if (p <= 0.0f) return 0;
    if (p < 0.5f) return 1;
    if (p < 0.99f) return 2;
    return 3;
}

void LoadPersent::OnEnable() {
    UIGamePlayController* screen = UIGamePlayController::Instance();
    if (!screen) return;
    const float p = screen->fillPersent;
    persent = p;
    // Whole percents, halves away from zero.
    if (txtPersent) txtPersent->SetText(std::to_string(std::lround(p * 100.0f)) + "% COMPLETED");
    // Clears the row in both modes; in results mode it stays unlit here and the rank goes to
    // starEff's reveal instead.
    LightStars(0);

    if (!checkPanelReplay) {
        Debug::Log("persent = " + Sdk::NumberText(p));
        LightStars(OfferStarsFor(p));
        return;
    }
    const int rank = RankFor(p);
    Debug::Log("persent" + std::to_string(rank) + " = " + Sdk::NumberText(p));
    if (starEff)
        if (auto* reveal = starEff->GetComponent<starFxController>()) reveal->ea = rank;
    PlayerPrefsController::setRankMusic(PlayerPrefsController::MusicPlay(), rank);
}

void LoadPersent::LightStars(int count) {
    if (!groupPoint) return;
    Engine::Transform& group = groupPoint->transform();
    for (int i = 0; i < group.childCount(); ++i)
        if (auto* star = group.GetChild(i).gameObject().GetComponent<Engine::UI::Image>())
            star->SetSprite(i < count ? spStarLoad : spStarNoLoad);
}
