#pragma once
#include "engine/core/MonoBehaviour.h"

// Stacks the children of its rectangle from the top edge down, one `rowHeight` apart (layout units),
// each centred horizontally: the song list's content.
class RowLayout : public Engine::MonoBehaviour {
public:
    float rowHeight = 220.0f;

    void LateUpdate() override { Arrange(); }
    // Places the children now.
    void Arrange();
};
