/*
 * Gathers beats as two parallel lists, a time and a code for each, and renders them as the two
 * texts that Save writes.
 */
#include "Level.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/File.h"

void Level::Add(double time, int code) {
    times.push_back(time);
    codes.push_back(code);
}

int Level::Platforms() const {
    return static_cast<int>(std::count(codes.begin(), codes.end(), kPlatform));
}

std::string Level::BeatText() const {
    std::string text;
    char number[32];
    for (std::size_t i = 0; i < times.size(); ++i) {
        // The separator goes before each entry but the first: 0.5 and 1.25 give "0.5000#1.2500".
        std::snprintf(number, sizeof number, "%s%.4f", i ? "#" : "", times[i]);
        text += number;
    }
    return text;
}

std::string Level::TypeText() const {
    std::string text;
    for (int code : codes) text += std::to_string(code) + "\n";
    return text;
}

void Level::Save(const std::string& base, const std::string& suffix) const {
    // The beat file goes first; a failed write throws at once, so the type file is then not
    // attempted.
    for (const auto& [kind, text] : {std::pair{"_beat", BeatText()}, std::pair{"_type", TypeText()}}) {
        std::string path = base + kind + suffix + ".txt";
        if (auto error = Engine::File::WriteAtomically(path, text))
            throw std::runtime_error("cannot write " + path + ": " + error.message());
    }
}
