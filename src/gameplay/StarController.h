#pragma once
#include "engine/core/MonoBehaviour.h"

// Marks the star templates' root; it has no behaviour of its own.
class StarController : public Engine::MonoBehaviour {};
