#pragma once

// One beat of either kind: its distance along the track and its type code.
struct PosAllPlatform {
    float posObject = 0.0f;
    int typeObject = 0;

    PosAllPlatform() = default;
    PosAllPlatform(float pos, int type) : posObject(pos), typeObject(type) {}
};
