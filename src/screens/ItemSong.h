#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

// A song row of the song list, and a next-song slot of the results panel: the widgets one song is
// shown with. Its buttons carry their picture (an image) on their own object; the screen that makes
// the row sets `idsong` and hooks the buttons.
class ItemSong : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::UI::Button> btnBgSong;     // the background: touching it previews the song
    int idsong = 0;                                // catalogue index of the song shown
    Engine::Ref<Engine::UI::Button> btnPlayMusic;  // the disc: previews the song, spins meanwhile
    Engine::Ref<Engine::UI::Button> btnPlayGame;   // starts the song
    Engine::Ref<Engine::UI::Button> btnLike;
    Engine::Ref<Engine::UI::Text> txtName;
    Engine::Ref<Engine::UI::Text> txtScore;
    Engine::Ref<Engine::GameObject> groupStar;         // shown for unlocked songs
    Engine::Ref<Engine::GameObject> txtViewVideo;      // shown for locked songs
    Engine::Ref<Engine::GameObject> effBtnPlay;        // highlight of the previewing row
    std::vector<Engine::Ref<Engine::UI::Image>> rank;  // the three star images
    Engine::Ref<Engine::UI::Button> btnDifficulty;     // cycles Easy, Normal and Hard
    Engine::Ref<Engine::UI::Text> txtDifficulty;       // the chosen difficulty
    Engine::Ref<Engine::UI::Text> txtInfo;             // tempo and length
    Engine::Ref<Engine::UI::Button> btnRemove;         // shown for the player's own songs

    // The picture of a button of the row (the image on the button's object); null when it has none.
    static Engine::UI::Image* ImageOf(const Engine::Ref<Engine::UI::Button>& button);
};
