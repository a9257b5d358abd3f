/*
 * Logs two fixed warnings when the component starts, nothing more.
 */
#include "gameplay/Test.h"

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"

void Test::Start() {
    Engine::Debug::LogWarning("hello");
    Engine::Debug::LogWarning("");
}
