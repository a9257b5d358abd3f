#pragma once

namespace Engine {

// Times closer than this are the same time: waits and durations are given in float seconds and frame
// times are summed, so a wait due within it of now is over.
inline constexpr double kTimeTolerance = 1e-5;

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
