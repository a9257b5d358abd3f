#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

// Shakes the camera it sits on, in real time: a slow motion does not stretch a shake.
class CameraShake : public Engine::MonoBehaviour {
public:
    static CameraShake* Instance() { return instance.get(); }

    float shakeStrength = 0.1f;  // amplitude of a full shake, and its decay per real second
    float shakeStrengthmin = 0.05f;
    float shake = 0.0f;
    Engine::Vector3 originalPosition{0.0f};
    bool checkShake = false;

    void Start() override;
    void LateUpdate() override;

    void Shake();
    void SlightVibration();
    void SetOrigin();

private:
    static inline Engine::Ref<CameraShake> instance;
};
