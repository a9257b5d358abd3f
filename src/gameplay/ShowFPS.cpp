/*
 * Averages the frame times, then shows the inverse, rounded up.
 */
#include "gameplay/ShowFPS.h"

#include <cmath>

void ShowFPS::Update() {
    // Moves a tenth of the way to the newest frame time.
    deltaTime += (Engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (fpsText && deltaTime > 0.0f)
        fpsText->SetText(std::to_string(static_cast<int>(std::ceil(1.0f / deltaTime))));
}
