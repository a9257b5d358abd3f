/*
 * Lowers the time scale and the pitch of the sources recorded in Start, waits, then restores both.
 * Each pitch is computed from the recorded default, not the current one, so repeated slowing does
 * not compound. Sources created after Start are not affected.
 */
#include "gameplay/SlowMotion.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

void SlowMotion::Start() {
    audioSources.clear();
    for (Engine::AudioSource* source : Engine::FindObjectsOfType<Engine::AudioSource>(true))
        audioSources.push_back({Engine::Ref<Engine::AudioSource>(*source), source->pitch()});
}

void SlowMotion::Slow(float time) {
    slowMotionEnabled = true;
    StartCoroutine(SlowFor(time));
}

Engine::Routine SlowMotion::SlowFor(float time) {
    SetSpeed(slowMotionTimeScale, slowMotionTimeScale);
    // The wait runs in slowed time: at scale 0.5, a time of 2 lasts about 4 real seconds.
    co_await Engine::WaitForSeconds{time};
    SetSpeed(1.0f, 1.0f);
}

void SlowMotion::SetSpeed(float timeScale, float pitchFactor) {
    Engine::Time::SetTimeScale(timeScale);
    for (AudioSourceData& data : audioSources)
        if (data.audioSource) data.audioSource->SetPitch(data.defaultPitch * pitchFactor);
}
