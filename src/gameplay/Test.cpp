/*
 * Writes two warnings to the engine log when the object starts.
 */
#include "gameplay/Test.h"

void Test::Start() {
    Engine::Debug::LogWarning("hello");
    Engine::Debug::LogWarning("");
}
