/*
 * Builds the sound player on one object, with separate audio sources for music and button clicks,
 * unless a player already exists.
 */
#include "app/CatalogueSetup.h"

#include "app/SettingsPanel.h"
#include "app/SoundEffects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "gameplay/catalogue/SoundManager.h"

void EnsureSoundManager() {
    if (SoundManager::Instance()) return;
    auto& object = Engine::GameObject::Create("SoundManager");
    auto& music = object.AddComponent<Engine::AudioSource>();
    music.SetPlayOnAwake(false);
    auto& effects = object.AddComponent<Engine::AudioSource>();
    effects.SetPlayOnAwake(false);
    auto& player = object.AddComponent<SoundManager>();
    player.music = music;
    player.buttonClick = effects;
    object.AddComponent<SettingsVolumes>();
    player._clipEffect = MakeSoundEffects();
    try {
        // Music is decoded only when a host that plays sound asks for its samples.
        player.dataSong = SongCatalogue::Load();
    } catch (const CatalogueException& e) {
        // A catalogue that fails to load is logged and replaced by an empty one, so the scene
        // still starts and dataSong is not left null. Other exception types pass through to the
        // caller.
        Engine::Debug::LogError(std::string("Song catalogue: ") + e.what());
        player.dataSong = std::make_shared<DataSong>();
    }
}
