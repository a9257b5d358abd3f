#pragma once
#include <cstdint>
#include <memory>

#include "art/Palette.h"
#include "engine/render/Mesh.h"

namespace Art {

// The game's procedural meshes, coloured by vertex colours (a material's colour tints them; white
// leaves them as made). +y is up, the track runs along +z and faces look towards -z, at the player.
// Sizes are in world units for a track whose lanes are 0.8 apart.
class ArtMeshes {
public:
    // A mole standing in its hole, its feet at y = 0 and the top of its head at about 0.9: it rises by
    // moving up from below the hole.
    static std::shared_ptr<Engine::Mesh> MoleBody(const Palette& palette);
    // The hole the mole rises from: a dark opening in a ring of earth, on y = 0, radius about 0.45.
    static std::shared_ptr<Engine::Mesh> MoleHole(const Palette& palette);
    // The ball: a striped sphere of diameter 1 centred on the origin.
    static std::shared_ptr<Engine::Mesh> Ball();
    // A five-pointed golden star in the x-y plane, 1 across.
    static std::shared_ptr<Engine::Mesh> Star();
    // A cut gem, 0.8 across, its girdle on y = 0.
    static std::shared_ptr<Engine::Mesh> Diamond();
    // A striped road barrier 1 wide and 0.6 high, standing on y = 0.
    static std::shared_ptr<Engine::Mesh> Barrier();
    // A round bomb with its fuse, standing on y = 0, 0.8 across.
    static std::shared_ptr<Engine::Mesh> Bomb();
    // The boss: a big horned mole, feet at y = 0, about 2 high.
    static std::shared_ptr<Engine::Mesh> Boss();
    // A rocket along +z (its nose), 1 long, with a flame at its tail.
    static std::shared_ptr<Engine::Mesh> Rocket();
    // A warning sign: a yellow triangle with an exclamation mark, 0.7 across, facing -z, centred on the
    // origin (the sign pulses about its centre).
    static std::shared_ptr<Engine::Mesh> WarningSign();
    // The post under a sign: a thin grey pole from y = 0 up to `height`.
    static std::shared_ptr<Engine::Mesh> Post(float height);
    // The boss's portal: a glowing ring around a dark swirl on y = 0, radius about 1.6.
    static std::shared_ptr<Engine::Mesh> Portal();
    // A length of scenery along +z from 0 to `length` on both sides of the street (|x| from 1.6 to 9):
    // grass, trees, bushes, rocks and flowers, placed by the seed. `sea` makes sandbars, palms and rocks
    // standing in the water instead.
    static std::shared_ptr<Engine::Mesh> SceneryChunk(const Palette& palette, std::uint32_t seed,
                                                      float length = 20.0f, bool sea = false);
    // The street the moles stand in, |x| ≤ 1.5, z from 0 to `length`; its texture repeats every 2 units.
    static std::shared_ptr<Engine::Mesh> Street(float length = 20.0f);
    // A flat grid facing +y for the water shader to move, `width` × `length` from z = 0.
    static std::shared_ptr<Engine::Mesh> Water(float width = 40.0f, float length = 40.0f, int segments = 48);
};

}  // namespace Art
