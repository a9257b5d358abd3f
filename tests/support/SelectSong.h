#pragma once
#include <string_view>

#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongCatalogue.h"

namespace Testing {

// Makes the shipped song of that name the selected one, wherever the catalogue lists it; false when it
// lists none of the name. Tests written for one level use it, whatever songs come before it.
inline bool SelectSong(std::string_view name) {
    auto catalogue = SongCatalogue::Load();
    for (std::size_t i = 0; i < catalogue->songs.size(); ++i)
        if (catalogue->songs[i].s_Name == name) {
            PlayerPrefsController::SetMusicPlay(static_cast<int>(i));
            return true;
        }
    return false;
}

}  // namespace Testing
