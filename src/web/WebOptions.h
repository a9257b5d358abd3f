#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "app/SimOptions.h"

namespace Web {

// The page's options, from its address's query (`?autoplay=1&song=0&seed=1`): the driving options every
// host has, and the page's own.
struct WebOptions : SimOptions {
    bool mute = false;
    // Draws this many frames of the bot's rounds on a clock of whole frames, then prints the frames a
    // second (a benchmark; with autoplay only).
    int benchFrames = 0;
};

// The options, or why the query cannot be used (one line naming the option).
std::variant<WebOptions, std::string> ParseWebOptions(std::string_view query);

}  // namespace Web
