#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

// The game's sound effects, synthesised at start-up (a few hundred milliseconds of mono audio each,
// well under a millisecond of work), one per SoundEffect in its order. Each peaks well below full
// scale so that it sits under the music.
std::vector<std::shared_ptr<Engine::AudioClip>> MakeSoundEffects();
// Synthesises them ahead of the first MakeSoundEffects, on any thread (once per process).
void PrepareSoundEffects();
