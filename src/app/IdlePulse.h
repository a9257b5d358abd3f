#pragma once
#include "engine/core/GameObject.h"

// Gives a button the idle "breath" of its scale: a looping animation left switched off, which the
// button's press feedback (BtnClickPlaySound) starts after a random delay. Both screens' buttons share
// it.
void AddIdlePulse(Engine::GameObject& button);
