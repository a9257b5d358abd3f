/*
 * Writes a one-song usersongs/catalogue.json under the given data folder, making the folders first
 * and replacing a catalogue already there.
 */
#include "support/WarmupLevel.h"

#include <fstream>

namespace Testing {

void AddWarmupSong(const std::filesystem::path& dataFolder) {
    std::filesystem::create_directories(dataFolder / "usersongs");
    std::ofstream(dataFolder / "usersongs" / "catalogue.json")
        << R"({"songs":[{"s_Name":"Warm-up","name_beat":"Warmup_beat","name_type":"Warmup_type","typeSong":0}]})";
}

}  // namespace Testing
