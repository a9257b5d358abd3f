/*
 * Averages the frame time by moving a tenth of the way to each new value, then shows the inverse
 * rounded up: 0.016 gives 63.
 */
#include "gameplay/ShowFPS.h"

#include <cmath>
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void ShowFPS::Update() {
    deltaTime += (Engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (fpsText && deltaTime > 0.0f)
        fpsText->SetText(std::to_string(static_cast<int>(std::ceil(1.0f / deltaTime))));
}
