/*
 * Opens an SDL window with a double-buffered OpenGL 3.3 core context and throws when either cannot
 * be made, so a constructed object holds both. GL calls have to wait for the constructor, which
 * makes the context current. Sizes are asked of SDL on each call instead of being stored, so they
 * follow a resize by themselves. The fullscreen and vsync states are remembered, but as SDL
 * accepted them, not as they were requested.
 */
#include "desktop/Window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace Desktop {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

Window::Window(const Settings& settings) {
#ifdef __linux__
    // No X or Wayland display to connect to (and no driver asked for): say so before SDL probes.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        throw std::runtime_error("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no display");
    // SDL falls back to drivers that show nothing; a window nobody sees is no display, unless asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display");
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("no window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("no OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Stays false when the driver refuses the swap interval, so vsync() tells what is in force.
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    if (settings.fullscreen) SetFullscreen(true);
}

Window::~Window() {
    // The context goes before the window it was made for.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::pixelScale() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(window_, &points, &h);
    // 2560 drawable pixels over 1280 points give 2; a window of no width gives 1 instead of a
    // division by zero.
    return points > 0 ? static_cast<float>(drawableWidth()) / points : 1.0f;
}

float Window::dpi() const {
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        return ddpi;
    // Without a figure from the display, 96 dots per inch are assumed for a scale of 1, so a scale
    // of 2 gives 192.
    return 96.0f * pixelScale();
}

void Window::SetFullscreen(bool fullscreen) {
    // The desktop variant keeps the display's current mode. After a failure the flag is unchanged,
    // so the next toggle tries the same switch again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace Desktop
