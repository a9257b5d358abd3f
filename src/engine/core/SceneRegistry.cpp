/*
 * Appends scenes to a vector that only grows, so the place found for a scene stays valid later.
 */
#include "engine/core/SceneRegistry.h"

namespace Engine {

void SceneRegistry::Register(int buildIndex, std::string name, SceneBuilder builder) {
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

template <class Match>
int SceneRegistry::Find(Match match) const {
    // Scans from the front, so the earliest entry wins when two share a build index or a name.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (match(entries_[i])) return static_cast<int>(i);
    return -1;
}

int SceneRegistry::IndexOf(int buildIndex) const {
    return Find([buildIndex](const Entry& e) { return e.buildIndex == buildIndex; });
}

int SceneRegistry::IndexOf(std::string_view name) const {
    return Find([name](const Entry& e) { return e.name == name; });
}

}  // namespace Engine
