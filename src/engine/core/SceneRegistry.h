#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

// The scenes of the build: each with a build index, a name and the builder of its objects.
class SceneRegistry {
public:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    // The place of a scene in the registry, or -1 when it was never registered.
    int IndexOf(int buildIndex) const;
    int IndexOf(std::string_view name) const;
    // A copy: a builder may register more scenes while it runs.
    Entry at(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(entries_.size()); }

private:
    template <class Match>
    int Find(Match match) const;

    std::vector<Entry> entries_;
};

}  // namespace Engine
