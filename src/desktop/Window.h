#pragma once
#include <string>

struct SDL_Window;

namespace Desktop {

// The game's window with its OpenGL 3.3 core context: resizable, high-DPI aware, windowed or
// fullscreen on the desktop's resolution. Sizes are in drawable pixels (what GL draws into).
class Window {
public:
    struct Settings {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool hidden = false;
        std::string title = "Molehop";
    };

    // Throws std::runtime_error with SDL's reason when no window or context can be made.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point (2 on a doubled high-DPI screen).
    float pixelScale() const;
    float dpi() const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Waits for the display's refresh when vsync is on.
    void Present();
    bool vsync() const { return vsync_; }
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace Desktop
