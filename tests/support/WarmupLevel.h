#pragma once
#include <filesystem>

namespace Testing {

// The warm-up level (assets/Warmup_beat.txt and Warmup_type.txt: 100 platforms with every hazard, no
// music) is a test level, not a song of the shipped catalogue. This lists it as the player's own song
// "Warm-up" in the data folder, after the shipped songs.
void AddWarmupSong(const std::filesystem::path& dataFolder);

}  // namespace Testing
