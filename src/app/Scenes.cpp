#include "app/Scenes.h"

#include "app/PlayScene.h"
#include "app/PlayTheme.h"
#include "engine/Engine.h"

void RegisterGameScenes(Engine::Runtime& runtime) {
    // The start scene; the game's own scenes join it as they are built.
    runtime.RegisterScene(0, "Start", [] {
        auto& camera = Engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Engine::Camera>();
    });
    runtime.RegisterScene(2, "Game Play", [] { BuildPlayScene(PlayTheme::Meadow()); });
    runtime.RegisterScene(3, "Game Play theme Sea", [] { BuildPlayScene(PlayTheme::Sea()); });
}
