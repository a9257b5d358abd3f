#pragma once
#include <functional>
#include <memory>

#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine

// The parts every scene builder puts together: shapes, glows, bursts of particles and explosions.
namespace SceneParts {

// Makes the textures and meshes the parts share, if they are not made yet (see
// PlayTemplates::PrepareArt).
void PrepareArt();

// The mesh of a primitive shape, one for the process: every shape draws it with a material of its own
// and none changes it, so the triangles are held (and uploaded) once.
const std::shared_ptr<Engine::Mesh>& Primitive(Engine::PrimitiveType shape);

// A template named `name` that `build` fills.
std::shared_ptr<Engine::Template> Recipe(const char* name, std::function<void(Engine::GameObject&)> build);

// A mesh renderer with a primitive shape and a plain material, on `object`.
Engine::MeshRenderer& AddShape(Engine::GameObject& object, Engine::PrimitiveType shape,
                               const Engine::Color& color);
// A mesh renderer drawing `mesh` with `material` (shared by every copy), on `object`.
Engine::MeshRenderer& AddArt(Engine::GameObject& object, std::shared_ptr<Engine::Mesh> mesh,
                             std::shared_ptr<Engine::Material> material);
// A soft round glow (or, flat on the ground, a shadow) of `color` facing -z, on `object`.
Engine::MeshRenderer& AddGlow(Engine::GameObject& object, const Engine::Color& color);

// One throw of particles out of a cone, played once; the defaults are the small puff of a hit or a
// pick-up.
struct Burst {
    Engine::Color color = Engine::Color::white();
    int count = 16;
    float speed = 2.0f;
    float size = 0.1f;
    float lifetime = 0.5f;  // of each particle, in seconds
    float duration = 0.5f;  // of the system's one cycle, in seconds
    float spread = 60.0f;   // the cone's half angle, in degrees
    float gravity = 0.0f;   // share of the world's gravity pulling the particles
};
// A child of `parent` named `name` throwing `burst` when it is switched on.
Engine::ParticleSystem& AddBurst(Engine::GameObject& parent, const char* name, const Burst& burst);
// A child of `parent` named `name` giving off a few particles of `color` all the time.
Engine::ParticleSystem& AddStream(Engine::GameObject& parent, const char* name, const Engine::Color& color);

// A burst of fire that clears itself away after two seconds.
std::shared_ptr<Engine::Template> Explosion(const Engine::Color& color);

}  // namespace SceneParts
