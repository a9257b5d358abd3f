#pragma once
#include <memory>

#include "engine/animation/AnimationCurve.h"

namespace Engine {
struct Color;
struct Template;
}  // namespace Engine

// The play scene's object templates and the procedural art they draw with.
namespace PlayTemplates {

// Makes the meshes and textures the templates share, if they are not made yet. They belong to no
// runtime, so this may run on another thread (a host does, while it opens its window).
void PrepareArt();

// The ground the moles stand in, below the track: the ball's centre is at y = 0 when it lands, on the
// top of a mole's head.
inline constexpr float kGroundY = -1.05f;

// A mole on its mound (pool kind "Platform"): Platfrom and MoveToLeftRight on the root; children
// 0 the mole, 1 the mound, 2 the effects, 3 the number label. `burst` is what a hit throws up from the
// mound.
std::shared_ptr<Engine::Template> Platform(const Engine::Color& burst);
// A star (pool kind "Star") or a diamond ("Diamond"): child 0 holds the pick-up effect, child 1 the
// body whose child 2 is the approach marker.
std::shared_ptr<Engine::Template> Star(bool diamond);
// A barrier (pool kind "barrier") with its two bodies as children 0 and 1.
std::shared_ptr<Engine::Template> Barrier();
// A floating score text (pool kind "txtPoint").
std::shared_ptr<Engine::Template> PointText();
// The end rocket on the last platform.
std::shared_ptr<Engine::Template> Rocket();
// A rocket of the victory sequence, flying at the boss.
std::shared_ptr<Engine::Template> FlyingRocket();
// The splash of a fall into the water: a column of spray thrown up and falling back, and slower foam
// spreading round it; cleared away after two seconds. Made to be placed rotated 90 degrees about x (its
// forward down into the water).
std::shared_ptr<Engine::Template> Splash(const Engine::Color& water);
// The boss projectile.
std::shared_ptr<Engine::Template> BossShot();
// The hop height over one second of hop progress.
Engine::AnimationCurve HopCurve();

}  // namespace PlayTemplates
