#pragma once
#include "engine/Engine.h"

// Marks the star templates' root; it has no behaviour of its own.
class StarController : public Engine::MonoBehaviour {};
