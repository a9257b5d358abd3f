/*
 * Builds the reusable pieces of scene objects: meshes with materials, glowing quads, particle
 * systems and templates. The Add functions attach a component to a given object, or to a new child
 * in the case of particles, and return it for further tuning. AddGlow goes through AddArt, and
 * AddBurst and AddStream both start from AddParticles. The glow texture and primitive meshes are
 * function-local statics, so the first caller pays for making them and later callers share them.
 */
#include "app/SceneParts.h"

#include <array>

#include "art/ArtMaterials.h"
#include "art/ArtTextures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;

namespace SceneParts {

namespace {

// The glows' texture, made once for the process and shared by every glow.
const std::shared_ptr<Texture2D>& SoftDisc() {
    // A function-local static is initialised once even when two threads arrive together, so
    // preparing art on another thread cannot make a second disc.
    static const std::shared_ptr<Texture2D> disc = Art::ArtTextures::SoftDisc();
    return disc;
}

ParticleSystem& AddParticles(GameObject& parent, const char* name, const Color& color) {
    auto& particles = GameObject::Create(name, &parent.transform()).AddComponent<ParticleSystem>();
    particles.main().startColor = color;
    return particles;
}

}  // namespace

void PrepareArt() {
    SoftDisc();
    // Asking for one shape makes all five, since the whole mesh array is initialised on the first
    // call.
    Primitive(PrimitiveType::Sphere);
}

const std::shared_ptr<Mesh>& Primitive(PrimitiveType shape) {
    static const std::array<std::shared_ptr<Mesh>, 5> meshes = {
        Mesh::CreatePrimitive(PrimitiveType::Sphere), Mesh::CreatePrimitive(PrimitiveType::Cylinder),
        Mesh::CreatePrimitive(PrimitiveType::Cube), Mesh::CreatePrimitive(PrimitiveType::Plane),
        Mesh::CreatePrimitive(PrimitiveType::Quad)};
    // The enum value is the index, so the array's order has to follow the order of PrimitiveType.
    return meshes[static_cast<std::size_t>(shape)];
}

std::shared_ptr<Template> Recipe(const char* name, std::function<void(GameObject&)> build) {
    return std::make_shared<Template>(Template{name, std::move(build)});
}

MeshRenderer& AddShape(GameObject& object, PrimitiveType shape, const Color& color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(Primitive(shape));
    renderer.SetSharedMaterial(std::make_shared<Material>(object.name(), color));
    return renderer;
}

MeshRenderer& AddArt(GameObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

MeshRenderer& AddGlow(GameObject& object, const Color& color) {
    return AddArt(object, Primitive(PrimitiveType::Quad), Art::ArtMaterials::Unlit(color, SoftDisc()));
}

ParticleSystem& AddBurst(GameObject& parent, const char* name, const Burst& burst) {
    auto& particles = AddParticles(parent, name, burst.color);
    particles.main().loop = false;
    particles.main().duration = burst.duration;
    particles.main().startLifetime = burst.lifetime;
    particles.main().startSpeed = burst.speed;
    particles.main().startSize = burst.size;
    particles.main().gravityModifier = burst.gravity;
    // With no steady rate, the particles come only from the single burst at time 0.
    particles.emission().rateOverTime = 0.0f;
    particles.emission().bursts = {{0.0f, burst.count}};
    particles.shape().angle = burst.spread;
    return particles;
}

ParticleSystem& AddStream(GameObject& parent, const char* name, const Color& color) {
    auto& particles = AddParticles(parent, name, color);
    particles.main().duration = 1.0f;
    particles.main().startLifetime = 0.5f;
    particles.main().startSpeed = 2.0f;
    particles.main().startSize = 0.1f;
    // Six particles a second, each living half a second, keep about three in the air at a time.
    particles.emission().rateOverTime = 6.0f;
    particles.shape().angle = 60.0f;
    return particles;
}

std::shared_ptr<Template> Explosion(const Color& color) {
    // The colour is captured by value because the template may be built long after this call
    // returns.
    return Recipe("Explosion", [color](GameObject& root) {
        AddBurst(root, "Fire", {.color = color, .count = 40, .speed = 6.0f, .size = 0.4f});
        // The burst is over after about one second (0.5 s cycle plus 0.5 s lifetime), so a
        // two-second delay cuts no particle short.
        Destroy(root, 2.0f);
    });
}

}  // namespace SceneParts
