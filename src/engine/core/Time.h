#pragma once

namespace Engine {

// Frame time of the current runtime. Game time is scaled by timeScale; real time is not.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Game time since start (scaled), and unscaled time since start, both at the start of this frame.
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    // Real time since the runtime started, read now (not at the start of the frame).
    static float realtimeSinceStartup();
    static int frameCount();
};

}  // namespace Engine
