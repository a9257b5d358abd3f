/*
 * Equips play-scene objects with their effects and the components that drive them: bombs on a
 * barrier, the rocket's trigger, the ball's animated character and the scene's moving scenery.
 * Each public function takes objects the caller has already made, adds children or components, and
 * wires the references between them. The character's animation controller and the bomb blast are
 * built once, on first use, and shared by later calls.
 */
#include "app/EffectTemplates.h"

#include "app/SceneParts.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/CameraShake.h"
#include "gameplay/ControllManager.h"
#include "gameplay/EvironmentController.h"
#include "gameplay/SlowMotion.h"
#include "gameplay/TriggerBomb.h"
#include "gameplay/TriggerRocket.h"

using namespace Engine;
using SceneParts::AddShape;

namespace EffectTemplates {

namespace {

// Scenery chunks are this long along the track; two of them leapfrog, so 80 units of scenery show.
constexpr float kChunkLength = 40.0f;

// Wraps a single curve on a single property, which is all that each of the character's states
// needs.
std::shared_ptr<AnimationClip> Clip(const char* name, const char* property, AnimationCurve curve, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetCurve("", property, std::move(curve));
    clip->SetLooping(loop);
    return clip;
}

// The character's animation set: idle breathing, a squash on a jump, a shrink on a fall into the
// ground, and the stretch of flying up and of falling down, each entered by its trigger.
std::shared_ptr<AnimatorController> CharacterController() {
    static auto controller = [] {
        auto c = std::make_shared<AnimatorController>("Character");
        c->AddParameter("Fly", AnimatorControllerParameterType::Trigger);
        c->AddParameter("Fall", AnimatorControllerParameterType::Trigger);
        // Lets a state be left by either trigger. It is applied to idle, jump, Fly and Fall, but
        // not to player_die, so neither trigger can interrupt the death shrink.
        auto both = [&](AnimatorState& state) {
            state.AddTransition("Fly").trigger = "Fly";
            state.AddTransition("Fall").trigger = "Fall";
        };
        both(c->AddState(
            "player_idle",
            Clip("player_idle", "localScale.y",
                 AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(0.5f, 1.05f), Keyframe(1.0f, 1.0f)}), true)));
        // The squash starts at 0.7 of the height, overshoots to 1.2 and settles at 1.0, which is
        // also the first key of the idle clip, so the return to idle shows no jump in size.
        auto& jump = c->AddState(
            "player_jump",
            Clip("player_jump", "localScale.y",
                 AnimationCurve({Keyframe(0.0f, 0.7f), Keyframe(0.15f, 1.2f), Keyframe(0.3f, 1.0f)}), false));
        both(jump);
        // This transition has no trigger: it is taken when the clip has played out.
        jump.AddTransition("player_idle").hasExitTime = true;
        // No transition leads out of this state, so the character leaves it only when code plays
        // another state directly.
        c->AddState("player_die", Clip("player_die", "localScale.x",
                                       AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(0.5f, 0.2f)}), false));
        // Fly ends at a height of 1.25 and Fall begins there, so going from one to the other after
        // the full stretch is smooth.
        both(c->AddState("Fly", Clip("Fly", "localScale.y",
                                     AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(0.2f, 1.25f)}), false)));
        both(c->AddState("Fall", Clip("Fall", "localScale.y",
                                      AnimationCurve({Keyframe(0.0f, 1.25f), Keyframe(0.2f, 0.9f)}), false)));
        return c;
    }();
    return controller;
}

// A row of trees on both sides of the track; child 0 (the flowers) is hidden while the chunk moves.
Transform& SceneryChunk(int index) {
    auto& chunk = GameObject::Create("Scenery " + std::to_string(index));
    chunk.transform().SetLocalPosition({0.0f, 0.0f, kChunkLength * static_cast<float>(index)});
    // Created before the trees so that it is child 0, the index that AddSceneEffects passes on as
    // indexOff.
    auto& flowers = GameObject::Create("Flowers", &chunk.transform());
    // Eight trees over 40 units stand 5 apart on alternating sides, at 0, 5 and so on up to 35, so
    // each side has one every 10 units. The flowers sit 2 units further on, the last at 37, still
    // inside the chunk.
    for (int i = 0; i < 8; ++i) {
        float side = i % 2 == 0 ? -1.0f : 1.0f;
        float z = kChunkLength / 8.0f * static_cast<float>(i);
        auto& flower = GameObject::Create("Flower", &flowers.transform());
        flower.transform().SetLocalPosition({side * 2.2f, 0.1f, z + 2.0f});
        flower.transform().SetLocalScale(Vector3(0.2f));
        AddShape(flower, PrimitiveType::Sphere, Color(0.95f, 0.5f, 0.8f));
        auto& trunk = GameObject::Create("Tree", &chunk.transform());
        trunk.transform().SetLocalPosition({side * 3.5f, 0.6f, z});
        trunk.transform().SetLocalScale({0.2f, 0.6f, 0.2f});
        AddShape(trunk, PrimitiveType::Cylinder, Color(0.45f, 0.3f, 0.15f));
        auto& crown = GameObject::Create("Crown", &trunk.transform());
        // Position and scale are multiplied by the trunk's scale: the crown becomes 5 x 0.2 = 1
        // unit wide and sits 1.4 x 0.6 = 0.84 above the trunk's centre. Changing the trunk's scale
        // therefore reshapes the crown as well.
        crown.transform().SetLocalPosition({0.0f, 1.4f, 0.0f});
        crown.transform().SetLocalScale({5.0f, 1.8f, 5.0f});
        AddShape(crown, PrimitiveType::Sphere, Color(0.25f, 0.6f, 0.3f));
    }
    return chunk.transform();
}

}  // namespace

// Turns the barrier's first two children into bombs. A barrier with fewer children gets fewer
// bombs, and children after the second are left alone, so the order of the children matters.
void AddBombs(GameObject& barrier) {
    static auto blast = SceneParts::Explosion(Color(1.0f, 0.35f, 0.1f));
    for (int i = 0; i < 2 && i < barrier.transform().childCount(); ++i) {
        GameObject& body = barrier.transform().GetChild(i).gameObject();
        body.SetTag("bomb");
        // As a trigger the collider reports the overlap without pushing the ball away.
        body.AddComponent<BoxCollider>().SetIsTrigger(true);
        body.AddComponent<TriggerBomb>().fxBomb = blast;
    }
}

void AddRocketTrigger(GameObject& rocket) {
    // The ball stops half a unit short of the last mole, below the rocket on it: the trigger reaches
    // down to there.
    if (auto* collider = rocket.GetComponent<SphereCollider>()) collider->SetRadius(3.0f);
    // Added even when the rocket has no sphere collider, in which case only the radius change is
    // skipped.
    rocket.AddComponent<TriggerRocket>();
}

void AddCharacter(GameObject& ball) {
    // The clips animate localScale, so the animator sits on a child: the squash and stretch then
    // leave the scale of the ball itself alone.
    auto& character = GameObject::Create("Character", &ball.transform());
    auto& animator = character.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(CharacterController());
    auto& dust = SceneParts::AddBurst(ball, "fxXuong",
                                      {.color = Color(0.8f, 0.7f, 0.5f),
                                       .count = 20,
                                       .speed = 1.5f,
                                       .size = 0.2f,
                                       .lifetime = 5.0f,
                                       .duration = 5.0f,
                                       .spread = 25.0f});
    // Kept inactive so that the dust does not play as soon as the ball is built; ControllManager
    // receives the reference below.
    dust.gameObject().SetActive(false);
    auto& controls = ball.AddComponent<ControllManager>();
    controls.model = animator;
    controls.fxXuong = dust;
    // Starts the idle clip from its beginning.
    animator.Play("player_idle", 0, 0.0f);
}

void AddSceneEffects(Transform& camera, Transform& carrier) {
    GameObject::Create("SlowMotion").AddComponent<SlowMotion>();
    camera.gameObject().AddComponent<CameraShake>();
    auto& scenery = GameObject::Create("EvironmentController").AddComponent<EvironmentController>();
    scenery._movement = carrier;
    // The chunks are listed in track order, the first covering 0 to 40 and the second 40 to 80.
    scenery._maps = {SceneryChunk(0), SceneryChunk(1)};
    // The same constant spaces the chunks in SceneryChunk; the two must stay equal for the scenery
    // to join up without gaps or overlaps.
    scenery._positionChangeMap = kChunkLength;
    scenery.indexOff = 0;
}

}  // namespace EffectTemplates
