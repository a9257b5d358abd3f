/*
 * Animates an endless run of a ball hopping from mole to mole. Each Update derives the distance
 * from the clock, places the ball with BallAt and then arranges everything else around the ball's
 * position. Nothing is created as the run goes on except missing backdrop textures: moles,
 * spinners, props and scenery that fall behind are moved ahead by the length of their row. Unset
 * references are mostly skipped, so a scene may leave out parts.
 */
#include "desktop/DemoDriver.h"

#include <cmath>
#include <string>

#include "art/ArtTextures.h"
#include "art/Palette.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Desktop {

namespace Mathf = Engine::Mathf;
using Engine::Vector3;

// The double remainder also wraps negative hops: with 5 moles, hop -1 gives (-1 + 5) % 5 = 4.
float DemoDriver::XAt(int hop) const {
    if (moles.empty()) return 0.0f;
    auto count = static_cast<int>(moles.size());
    return moles[static_cast<std::size_t>(((hop % count) + count) % count)].x;
}

// The whole part of the hop count picks the two moles and the fraction `f` the point between them.
// The height term 4f(1 - f) is 0 at both ends and 1 at f = 0.5, so the peak is exactly
// `kHopHeight` above the head. Distance 0 lies one spacing along z.
Vector3 DemoDriver::BallAt(float distance) const {
    float hops = distance / kSpacing;
    int hop = static_cast<int>(std::floor(hops));
    float f = hops - static_cast<float>(hop);
    float x = Mathf::LerpUnclamped(XAt(hop), XAt(hop + 1), f);
    float y = 1.15f + kHopHeight * 4.0f * f * (1.0f - f);  // on a mole's head, then up and down
    return {x, y, kSpacing * (static_cast<float>(hop) + 1.0f) + kSpacing * f};
}

void DemoDriver::CycleBackdrops() {
    auto count = static_cast<int>(backdrops.size());
    if (count < 2) return;
    float t = Engine::Time::time();
    int current = static_cast<int>(t / kBackdropSeconds) % count, next = (current + 1) % count;
    // Negative until the last `kFadeSeconds` of a period, then growing from 0 to `kFadeSeconds`.
    float intoFade = std::fmod(t, kBackdropSeconds) - (kBackdropSeconds - kFadeSeconds);
    for (int i = 0; i < count; ++i) {
        auto& renderer = backdrops[static_cast<std::size_t>(i)];
        if (!renderer) continue;
        bool shown = i == current || (i == next && intoFade > 0.0f);
        renderer->gameObject().SetActive(shown);
        // The incoming backdrop is drawn over the current one, which stays opaque beneath it, so
        // nothing behind shows through during the fade.
        renderer->SetSortingOrder(i == current ? 0 : 1);
        const auto& material = renderer->sharedMaterial();
        // The texture is made as soon as a backdrop becomes the next one, ahead of its fade. The
        // backdrop shown first is not covered by this and needs its texture beforehand.
        if (i == next && !material->mainTexture() && palettes[i])
            material->SetMainTexture(Art::ArtTextures::Backdrop(*palettes[i], 5 + static_cast<unsigned>(i)));
        material->SetColor(
            Engine::Color(1.0f, 1.0f, 1.0f, i == current ? 1.0f : Mathf::Clamp01(intoFade / kFadeSeconds)));
    }
}

void DemoDriver::Update() {
    CycleBackdrops();
    if (!ball) return;
    float distance = Engine::Time::time() * kSpeed;
    Vector3 at = BallAt(distance);
    ball->SetPosition(at);
    ball->SetLocalEulerAngles({distance * 120.0f, 0.0f, 0.0f});
    if (shadow) {
        float height = at.y - 1.15f;
        // The shadow shrinks as the ball rises, from 0.8 on a head to 0.55 at one unit above it.
        float size = 0.8f - 0.25f * height;
        shadow->SetPosition({at.x, 0.02f, at.z});
        shadow->SetLocalScale({size, size, size});
    }
    if (cameraRig) cameraRig->SetPosition({at.x * 0.35f, 0.0f, at.z});
    landings_ = static_cast<int>(distance / kSpacing);

    // Moles: the one behind the camera goes ahead; each rises as the ball nears it and dips on landing.
    auto count = static_cast<float>(moles.size());
    for (Mole& mole : moles) {
        if (!mole.root || !mole.body) continue;
        Vector3 p = mole.root->position();
        // The jump is one full round of moles, the same period after which XAt repeats, so a moved
        // mole keeps its x.
        if (p.z < at.z - kRecycleBehind) {
            p.z += count * kSpacing;
            mole.root->SetPosition(p);
        }
        float ahead = p.z - at.z;
        // Zero at five spacings ahead or more, 1 at three or fewer, and 0.5 at four; the next line
        // eases both ends.
        float rise = Mathf::Clamp01((5.0f * kSpacing - ahead) / (2.0f * kSpacing));
        rise = rise * rise * (3.0f - 2.0f * rise);
        // The dip is 0.08 when the ball is level with the mole and fades quickly on either side,
        // to about 0.004 at half a unit.
        float land = std::exp(-std::fabs(ahead) * 6.0f) * 0.08f;
        mole.body->SetLocalPosition({0.0f, -0.95f + 0.95f * rise - land, 0.0f});
    }
    for (auto& chunk : scenery) {
        if (!chunk) continue;
        Vector3 p = chunk->position();
        // A chunk moves only once its far end is 8 units behind the ball, and then by the length
        // of the whole row.
        if (p.z + sceneryLength < at.z - 8.0f)
            chunk->SetPosition({p.x, p.y, p.z + sceneryLength * scenery.size()});
    }
    // Moves in steps of 2 units instead of sliding along: with the ball at z = 13 the street sits
    // at 4.
    if (street) street->SetPosition({0.0f, 0.0f, std::floor((at.z - 8.0f) / 2.0f) * 2.0f});
    for (auto& spinner : spinners) {
        if (!spinner) continue;
        Vector3 p = spinner->position();
        if (p.z < at.z - 1.0f) spinner->SetPosition({p.x, p.y, p.z + count * kSpacing});
        spinner->SetLocalEulerAngles({0.0f, Engine::Time::time() * 90.0f, 0.0f});
    }
    for (auto& prop : props) {
        if (!prop) continue;
        Vector3 p = prop->position();
        if (p.z < at.z - kRecycleBehind) prop->SetPosition({p.x, p.y, p.z + count * kSpacing});
    }
    for (auto& label : {score, scoreShadow})
        if (label) label->SetText(std::to_string(landings_ * 2));
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Engine::Application::Quit();
    // The bar fills over 40 hops and starts again, so hop 50 shows a quarter.
    if (progress) progress->SetFillAmount(std::fmod(distance / (kSpacing * 40.0f), 1.0f));
}

}  // namespace Desktop
