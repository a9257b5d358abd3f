#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Engine {
class Sprite;
}  // namespace Engine
namespace Engine::UI {
class Text;
}  // namespace Engine::UI

// The share of the song completed and its stars, on the continue offer (offer mode) and on the results
// panel (results mode, which also reveals the stars and stores the song's rank). Everything is worked
// out afresh from the play screen's fillPersent each time its panel is switched on.
class LoadPersent : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> txtPersent;  // optional: "26% COMPLETED"
    float persent = 0.0f;
    bool checkPanelReplay = false;            // results mode
    Engine::Ref<Engine::GameObject> starEff;  // carries the star reveal (results mode)
    std::shared_ptr<Engine::Sprite> spStarLoad;
    std::shared_ptr<Engine::Sprite> spStarNoLoad;
    Engine::Ref<Engine::GameObject> groupPoint;  // optional: the star images are its children

    void OnEnable() override;

    // The stars of the results for a share p of the song: 1 below a half, 2 below the whole, 3 for all.
    static int RankFor(float p);
    // The stars the offer lights for a share p: none for nothing, then 1, 2 from a half, 3 from 0.99.
    static int OfferStarsFor(float p);

private:
    void LightStars(int count);
};
