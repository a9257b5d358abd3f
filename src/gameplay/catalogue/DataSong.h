#pragma once
#include <vector>

#include "gameplay/catalogue/Song.h"

// The song catalogue, in list order; a song's index is the number stored as the selected song.
struct DataSong {
    std::vector<Song> songs;
};
