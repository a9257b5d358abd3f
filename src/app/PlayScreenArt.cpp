#include "app/PlayScreenArt.h"

#include <cmath>

#include "art/SpritePainter.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

using Art::SpritePainter;
using Engine::Color;

const Color PlayScreenArt::kWhite = Color::white();
const Color PlayScreenArt::kShade(0.0f, 0.0f, 0.0f, 0.55f);
const Color PlayScreenArt::kGold(1.0f, 0.82f, 0.2f);
const Color PlayScreenArt::kGreen(0.25f, 0.75f, 0.35f);
const Color PlayScreenArt::kBlue(0.25f, 0.5f, 0.9f);
const Color PlayScreenArt::kGrey(0.55f, 0.55f, 0.6f);

namespace {

bool InDisc(float u, float v) {
    return u * u + v * v <= 0.9f;
}

// A round button with a play triangle.
bool InPlay(float u, float v) {
    bool triangle = u > -0.3f && u < 0.5f && std::fabs(v) < (0.5f - u) * 0.62f;
    return InDisc(u, v) && !triangle;
}

// A round button with a film frame: the start that asks for a video.
bool InVideo(float u, float v) {
    bool frame =
        std::fabs(u) < 0.5f && std::fabs(v) < 0.32f && !(std::fabs(u) < 0.38f && std::fabs(v) < 0.2f);
    return InDisc(u, v) && !frame;
}

bool InDiamond(float u, float v) {
    return std::fabs(u) + std::fabs(v) <= 0.9f;
}

// Two upright bars: the pause sign.
bool InPause(float u, float v) {
    return std::fabs(v) < 0.55f && std::fabs(std::fabs(u) - 0.28f) < 0.13f;
}

// A palette: a disc with three paint dabs cut out, the sign of the colour theme.
bool InPalette(float u, float v) {
    auto dab = [&](float x, float y) { return (u - x) * (u - x) + (v - y) * (v - y) < 0.03f; };
    bool hole = (u - 0.3f) * (u - 0.3f) + (v + 0.35f) * (v + 0.35f) < 0.05f;
    return u * u + v * v <= 0.55f && !hole && !dab(-0.35f, 0.2f) && !dab(0.0f, 0.45f) && !dab(0.35f, 0.2f);
}

}  // namespace

const PlayScreenArt& PlayScreenArt::Get() {
    static const PlayScreenArt art{
        SpritePainter::Paint(64, kGold, SpritePainter::InStar),
        SpritePainter::Paint(64, kGrey, SpritePainter::InStar),
        SpritePainter::Paint(128, kGreen, InPlay),
        SpritePainter::Paint(128, kBlue, InVideo),
        SpritePainter::Paint(64, Color(0.4f, 0.9f, 1.0f), InDiamond),
        SpritePainter::Paint(128, Color(0.15f, 0.15f, 0.2f), InDisc),
        SpritePainter::Paint(96, kWhite, InPause),
        SpritePainter::Paint(96, kWhite, InPalette),
    };
    return art;
}
