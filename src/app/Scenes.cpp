#include "app/Scenes.h"

#include "ads/AdHelper.h"
#include "ads/AdsSettingManager.h"
#include "engine/Engine.h"

void RegisterGameScenes(Engine::Runtime& runtime) {
    // The start scene; the game's own scenes join it as they are built.
    runtime.RegisterScene(0, "Start", [] {
        auto& camera = Engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Engine::Camera>();

        // The ad coordinator and the interstitial pacing live for the whole run; start-up starts the
        // coordinator. The pacing keeps its default gates (first interstitial after 30 s, then at most
        // one every 30 s, none within 15 s of a rewarded video, every third short round).
        auto& ads = Engine::GameObject::Create("AdHelper");
        Engine::DontDestroyOnLoad(ads);
        ads.AddComponent<Quorvale::Utils::AdHelper>();
        ads.AddComponent<AdsSettingManager>();
    });
}
