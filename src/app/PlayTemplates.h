#pragma once
#include <memory>

#include "engine/Engine.h"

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
// A burst of fire that clears itself away after two seconds.
std::shared_ptr<Engine::Template> Explosion(const Engine::Color& color);
// The splash of a fall into the water: a column of spray thrown up and falling back, and slower foam
// spreading round it; cleared away after two seconds. Made to be placed rotated 90 degrees about x (its
// forward down into the water).
std::shared_ptr<Engine::Template> Splash(const Engine::Color& water);
// The boss projectile.
std::shared_ptr<Engine::Template> BossShot();
// The hop height over one second of hop progress.
Engine::AnimationCurve HopCurve();
// A mesh renderer with a primitive shape and a plain material, on `object`.
Engine::MeshRenderer& AddShape(Engine::GameObject& object, Engine::PrimitiveType shape,
                               const Engine::Color& color);
// A mesh renderer drawing `mesh` with `material` (shared by every copy), on `object`.
Engine::MeshRenderer& AddArt(Engine::GameObject& object, std::shared_ptr<Engine::Mesh> mesh,
                             std::shared_ptr<Engine::Material> material);
// A soft round glow (or, flat on the ground, a shadow) of `color` facing -z, on `object`.
Engine::MeshRenderer& AddGlow(Engine::GameObject& object, const Engine::Color& color);

}  // namespace PlayTemplates
