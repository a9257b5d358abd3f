#pragma once
#include "engine/math/Color.h"

namespace Art {

// The colours of one look of the play scene: its sky, the hills on the horizon, the ground and the
// street the moles stand in, the moles and the lights. Four backgrounds cycle in a round; the sea theme
// has water where the others have ground.
struct Palette {
    Engine::Color skyTop, skyBottom, sun;
    Engine::Color hillsFar, hillsNear;
    Engine::Color ground, street, streetLine;
    Engine::Color moleFur, moleBelly;
    Engine::Color ambient, light;
    Engine::Color water;

    static constexpr int kBackgroundCount = 4;
    // 0 meadow morning, 1 sunset, 2 night, 3 candy dusk; other indices wrap.
    static const Palette& Background(int index);
    static const Palette& Sea();
};

}  // namespace Art
