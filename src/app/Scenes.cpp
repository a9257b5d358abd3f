/*
 * Ties build indexes and names to the functions that build the scenes, and makes sounds and art
 * ahead of time. Both play scenes go through one builder and differ only in their theme.
 */
#include "app/Scenes.h"

#include "app/CalibrationScene.h"
#include "app/CrossPromoScene.h"
#include "app/ListSongScene.h"
#include "app/PlayScene.h"
#include "app/PlayTheme.h"
#include "app/SoundEffects.h"
#include "app/StartScene.h"
#include "engine/core/Runtime.h"

void RegisterGameScenes(Engine::Runtime& runtime) {
    runtime.RegisterScene(0, "Start", BuildStartScene);
    runtime.RegisterScene(1, "ListSong", BuildListSongScene);
    // The lambda asks for the theme when the scene is built, not at registration.
    runtime.RegisterScene(2, "Game Play", [] { BuildPlayScene(PlayTheme::Meadow()); });
    runtime.RegisterScene(3, "Game Play theme Sea", [] { BuildPlayScene(PlayTheme::Sea()); });
    RegisterCrossPromoScene(runtime);
    RegisterCalibrationScene(runtime);
}

void PrepareGameArt() {
    PrepareSoundEffects();  // the start scene needs them first
    PreparePlaySceneArt(PlayTheme::Meadow());
}
