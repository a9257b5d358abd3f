#pragma once

namespace Engine {

// The size of the screen (the window on a desktop) in pixels, set by the host.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace Engine
