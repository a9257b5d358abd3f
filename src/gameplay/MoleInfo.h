#pragma once
#include "engine/math/Math.h"

// One platform of the timeline.
struct MoleInfo {
    int IndexTime = 0;  // its beat's index in the beat list
    int IndexLand = 0;  // lane: -1, 0 or 1
    Engine::Vector3 Position{0.0f};
    bool isMove = false;  // may carry a barrier or move sideways

    MoleInfo() = default;
    MoleInfo(int indexTime, int indexLand, const Engine::Vector3& position, bool check)
        : IndexTime(indexTime), IndexLand(indexLand), Position(position), isMove(check) {}
};
