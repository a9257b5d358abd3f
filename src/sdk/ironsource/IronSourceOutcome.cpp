/*
 * Converts modes to names and back through one table, so both directions agree.
 */
#include "sdk/ironsource/IronSourceOutcome.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, IronSourceMode>, 4> kModes{{
    {"fill", IronSourceMode::Fill},
    {"nofill", IronSourceMode::NoFill},
    {"fail", IronSourceMode::Fail},
    {"silent", IronSourceMode::Silent},
}};

}  // namespace

std::optional<IronSourceMode> ParseIronSourceMode(std::string_view text) {
    for (auto [name, mode] : kModes)
        if (name == text) return mode;
    // The match is exact: "Fill" or an empty text gives no mode.
    return std::nullopt;
}

std::string_view ToString(IronSourceMode mode) {
    for (auto [name, m] : kModes)
        if (m == mode) return name;
    // Reached only for a value outside the table; ParseIronSourceMode does not accept it back.
    return "?";
}
