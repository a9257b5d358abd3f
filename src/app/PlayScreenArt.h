#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

// The play screen's pictures, painted once at first use: stars, the round play and video buttons, the
// diamond, the next-song disc and the icons of the pause and theme buttons.
struct PlayScreenArt {
    std::shared_ptr<Engine::Sprite> starLit, starUnlit, play, video, diamond, disc, pause, theme;

    static const PlayScreenArt& Get();

    static const Engine::Color kWhite, kShade, kGold, kGreen, kBlue, kGrey;
};
