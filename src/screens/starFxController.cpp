/*
 * A countdown restarted by OnEnable drives Update, which spends one expiry on each star and a last
 * one on setting isEnd.
 */
#include "screens/starFxController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

void starFxController::OnEnable() {
    for (auto& star : starFX)
        if (star) star->SetActive(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void starFxController::Update() {
    if (isEnd) return;
    currentDelay -= Engine::Time::deltaTime();
    if (currentDelay > 0.0f) return;
    currentDelay = delay;
    // With ea = 2 the third expiry ends the run; the size test keeps an ea above 3 from indexing
    // past the array.
    if (currentEa == ea || currentEa >= static_cast<int>(starFX.size())) {
        isEnd = true;
        currentEa = 0;
        return;
    }
    if (auto& star = starFX[static_cast<std::size_t>(currentEa)]) star->SetActive(true);
    ++currentEa;
}
