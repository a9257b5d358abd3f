#include "desktop/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace Desktop {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

#ifdef __linux__
// Where Mesa looks for its drivers: the first folder of LIBGL_DRIVERS_PATH, else dri/ beside its GLX
// library.
std::string MesaDriverFolder(void* glx) {
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
        std::string first(path);
        return first.substr(0, first.find(':'));
    }
    link_map* map = nullptr;
    if (dlinfo(glx, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) return {};
    return (std::filesystem::path(map->l_name).parent_path() / "dri").string();
}

// Opens the OpenGL libraries that making the window and its context will open one after the other:
// the GL dispatch library, Mesa's GLX and Mesa's driver (one file for all its drivers, with LLVM behind
// it), some 30 ms of loading and relocating. On a thread of their own they load while SDL connects to
// the display; opened again later (with the same flags as their users open them) they are found
// loaded. On a system without Mesa nothing more than the dispatch library is opened.
std::thread PreloadGraphicsLibraries() {
    return std::thread([] {
        dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!glx) return;
        std::string folder = MesaDriverFolder(glx);
        if (!folder.empty()) dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    });
}
#endif

}  // namespace

Window::Window(const Settings& settings) {
#ifdef __linux__
    // No X or Wayland display to connect to (and no driver asked for): say so before SDL probes.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        throw std::runtime_error("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // The game reads no typed text, so Xlib's input method need not read the locale's table of compose
    // sequences (thousands of lines, read a character at a time, twice) while SDL starts. Set before the
    // preload thread starts, which may read the environment.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Joined before the constructor ends, whether it succeeds or throws.
    struct Joined {
        std::thread thread;
        ~Joined() { thread.join(); }
    } preload{PreloadGraphicsLibraries()};
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no display");
    // SDL falls back to drivers that show nothing; a window nobody sees is no display, unless asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display");
    }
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
