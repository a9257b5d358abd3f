#include "app/Scenes.h"

#include "app/ListSongScene.h"
#include "app/PlayScene.h"
#include "app/StartScene.h"
#include "engine/Engine.h"

void RegisterGameScenes(Engine::Runtime& runtime) {
    // The start scene; the game's own scenes join it as they are built.
    runtime.RegisterScene(0, "Start", BuildStartScene);
    runtime.RegisterScene(1, "ListSong", BuildListSongScene);
    runtime.RegisterScene(2, "Game Play", BuildPlayScene);
}
