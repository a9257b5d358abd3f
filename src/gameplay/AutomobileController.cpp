/*
 * Sends each car of the list along its local x axis in an endless tweened loop: out, a half-second
 * turn, and back. Start sets the end points and the leg-time ranges before it calls Drive, which
 * reads them, so values given to these fields earlier are overwritten.
 */
#include "gameplay/AutomobileController.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"

void AutomobileController::Start() {
    bool wideStreet = Engine::SceneManager::GetActiveScene().buildIndex == 4;
    localMove1 = wideStreet ? -10.0f : -4.0f;
    localMove2 = 10.0f;
    speedFly1 = 3.0f;
    speedFly2 = 6.0f;
    speedFly3 = wideStreet ? 2.0f : 5.0f;
    speedFly4 = wideStreet ? 5.0f : 10.0f;
    for (auto& car : listautomobile)
        if (car) Drive(*car);
}

void AutomobileController::Drive(Engine::Transform& car) {
    // A car facing one way drives to that side first; the two legs' times are drawn once.
    bool first = car.rotation().y >= 0.0f;
    // A car whose y rotation is 0 or more goes to 10, turns to -90 and returns to -4, or to -10 in
    // the scene with build index 4.
    float out = first ? localMove2 : localMove1;
    float back = first ? localMove1 : localMove2;
    Engine::DOTween::Sequence()
        .Append(Engine::DOLocalMoveX(car, out, Engine::Random::Effects().Range(speedFly1, speedFly2))
                    .SetEase(Engine::Ease::Linear))
        .Append(Engine::DOLocalRotate(car, {0.0f, first ? -90.0f : 90.0f, 0.0f}, 0.5f))
        .Append(Engine::DOLocalMoveX(car, back, Engine::Random::Effects().Range(speedFly3, speedFly4))
                    .SetEase(Engine::Ease::Linear))
        .SetLoops(-1)
        .SetLink(car);
}
