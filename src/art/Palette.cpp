/*
 * Holds the colour sets as constant tables and hands out references into them, so callers read the
 * one stored copy. Colours are written as packed hex numbers and unpacked into float channels.
 */
#include "art/Palette.h"

namespace Art {

namespace {

// Red sits in the highest byte, and each byte is scaled from 0..255 to 0..1: 0x4fa8ee gives
// 79/255, 168/255 and 238/255, about 0.31, 0.66 and 0.93.
constexpr Engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// Values fill the members by position, so reordering the fields of Palette would silently recolour
// these tables.
const Palette kBackgrounds[Palette::kBackgroundCount] = {
    // Meadow morning.
    {Hex(0x4fa8ee), Hex(0xc9ecff), Hex(0xfff6c8), Hex(0x8fcf9a), Hex(0x5fae62), Hex(0x7cc46a), Hex(0x9a88f0),
     Hex(0xf4f0ff), Hex(0x8a5a3c), Hex(0xf1c9a0), Hex(0x9fb8d8), Hex(0xfff3dd), Hex(0x3aa6d8)},
    // Sunset.
    {Hex(0x5b3f8c), Hex(0xff9d6c), Hex(0xffe08a), Hex(0xb36a8a), Hex(0x7a4a78), Hex(0xc98a5a), Hex(0xe07a6a),
     Hex(0xffe2c8), Hex(0x7a4a34), Hex(0xf5c8a0), Hex(0xb090a8), Hex(0xffd6b0), Hex(0x4a7ab8)},
    // Night.
    {Hex(0x0c1236), Hex(0x3a3f8a), Hex(0xe8ecff), Hex(0x2a3570), Hex(0x1c2552), Hex(0x2f6a5a), Hex(0x4b5fc8),
     Hex(0xb8c4ff), Hex(0x6a4a3a), Hex(0xd8b898), Hex(0x5a6aa8), Hex(0xc8d4ff), Hex(0x1a3a7a)},
    // Candy dusk.
    {Hex(0xff7eb6), Hex(0xffd6e8), Hex(0xfff0f6), Hex(0xc8a0e8), Hex(0xa070d0), Hex(0x9fd8b0), Hex(0xb48cf0),
     Hex(0xfff0ff), Hex(0x9a6048), Hex(0xffd0b8), Hex(0xc8a8d8), Hex(0xfff0f0), Hex(0x6ab8e8)},
};

const Palette kSea = {Hex(0x2f8fe0), Hex(0xbfe8ff), Hex(0xfffbe0), Hex(0x7ac0d8), Hex(0x4aa0b8),
                      Hex(0xf0dca0), Hex(0x5fb8e0), Hex(0xffffff), Hex(0x8a5a3c), Hex(0xf1c9a0),
                      Hex(0x98c0e0), Hex(0xfff8e8), Hex(0x1d86c8)};

}  // namespace

const Palette& Palette::Background(int index) {
    // The remainder keeps the sign of `index`: 5 gives 1, but -1 gives -1, which the next line
    // lifts to 3.
    int i = index % kBackgroundCount;
    return kBackgrounds[i < 0 ? i + kBackgroundCount : i];
}

const Palette& Palette::Sea() {
    return kSea;
}

}  // namespace Art
