/*
 * Holds one screen size and density for the whole program, which the host sets and the getters
 * read, and which a static reset puts back to the defaults.
 */
#include "engine/render/Screen.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

// A portrait phone screen until the host tells otherwise.
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 160.0f;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
};

ScreenState& State() {
    static ScreenState state;
    // A static initialiser runs once, so the reset is registered on the first access and not again
    // on later calls.
    static bool registered = [] {
        Runtime::RegisterStaticReset([] { state = ScreenState{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}

int Screen::height() {
    return State().height;
}

float Screen::dpi() {
    return State().dpi;
}

void Screen::SetResolution(int width, int height) {
    // A negative size is stored as 0, so readers may meet 0 but no negative width or height.
    State().width = width > 0 ? width : 0;
    State().height = height > 0 ? height : 0;
}

void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}

}  // namespace Engine
