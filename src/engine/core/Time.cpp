/*
 * Forwards to the clocks of the current runtime and caches nothing between calls.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace Engine {

float Time::deltaTime() {
    return Runtime::Current().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Runtime::Current().unscaledDeltaTime();
}
float Time::timeScale() {
    return Runtime::Current().timeScale();
}
void Time::SetTimeScale(float scale) {
    Runtime::Current().SetTimeScale(scale);
}
float Time::time() {
    // The cast to float happens only here, on the way out. Its steps grow coarser as the time
    // grows, which timeAsDouble() avoids by returning the same value uncast.
    return static_cast<float>(Runtime::Current().gameTime());
}
float Time::unscaledTime() {
    return static_cast<float>(Runtime::Current().unscaledTime());
}
double Time::timeAsDouble() {
    return Runtime::Current().gameTime();
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Runtime::Current().realtimeSinceStartup());
}
int Time::frameCount() {
    return Runtime::Current().frameCount();
}

}  // namespace Engine
