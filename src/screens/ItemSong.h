#pragma once
#include <vector>

#include "engine/Engine.h"

// One song row of the song list (and one next-song slot of the results panel): the widgets the screen
// fills from the catalogue and the progress store. Every reference is set by the row's template.
class ItemSong : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::UI::Button> btnBgSong;     // the row's background; previews the song
    int idsong = 0;                                // catalogue index, set by the screen
    Engine::Ref<Engine::UI::Button> btnPlayMusic;  // the disc, spinning (AutoRound) while it previews
    Engine::Ref<Engine::UI::Button> btnPlayGame;
    Engine::Ref<Engine::UI::Button> btnLike;
    Engine::Ref<Engine::UI::Text> txtName;
    Engine::Ref<Engine::UI::Text> txtScore;
    Engine::Ref<Engine::GameObject> groupStar;          // shown for unlocked songs
    Engine::Ref<Engine::GameObject> txtViewVideo;       // "watch a video" label, shown for locked songs
    Engine::Ref<Engine::GameObject> effBtnPlay;         // highlight of the previewing row
    std::vector<Engine::Ref<Engine::GameObject>> rank;  // the star images

    // The picture of one of the row's buttons (its own image); null when the button is gone.
    static Engine::UI::Image* ImageOf(const Engine::Ref<Engine::UI::Button>& button);
};
