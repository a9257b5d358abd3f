#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

// The play scene's contacts, effects and props, added to the objects and templates of the scene.
namespace EffectTemplates {

// A barrier's two bodies (children 0 and 1) become bombs that go off when the ball touches them.
void AddBombs(Engine::GameObject& barrier);
// The end rocket starts the victory when the ball reaches the last platform.
void AddRocketTrigger(Engine::GameObject& rocket);
// The ball's character on its collider object: the pick-ups, the animation set, the dive effect.
void AddCharacter(Engine::GameObject& ball);
// The slow motion, the camera shake and the leapfrogging scenery beside the track.
void AddSceneEffects(Engine::Transform& camera, Engine::Transform& carrier);

}  // namespace EffectTemplates
