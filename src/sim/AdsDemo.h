#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

// The simulator's ad demonstration: some seconds of real time after start, asks the pacing component for
// a rewarded video as a screen would, and prints what comes back, one line each. Kept across loads.
class AdsDemo : public Engine::MonoBehaviour {
public:
    // Real seconds after start: by then start-up has started the ad coordinator and the network has had
    // time to load a video.
    float requestAfter = 4.0f;

    void Awake() override { Engine::DontDestroyOnLoad(gameObject()); }
    void Start() override { StartCoroutine(Request()); }
    void OnApplicationQuit() override;

private:
    Engine::Routine Request();
    void Say(const std::string& what);

    int watched_ = 0;
    int failed_ = 0;
    bool asked_ = false;
};
