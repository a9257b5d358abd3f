#pragma once

namespace Web {

// The page's canvas (#canvas) with its WebGL 2 context, filling the page: its drawing buffer follows
// the canvas's size on the page times the device's pixel ratio, so a phone's portrait screen gets a
// portrait frame. Sizes are in drawing-buffer pixels.
class Canvas {
public:
    // Throws std::runtime_error when the browser gives no WebGL 2 context.
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Matches the drawing buffer to the canvas's size on the page; true when it changed.
    bool Fit();
    int width() const { return width_; }
    int height() const { return height_; }
    // Drawing-buffer pixels per CSS pixel.
    double pixelScale() const { return scale_; }

private:
    int context_ = 0;
    int width_ = 0, height_ = 0;
    double scale_ = 1.0;
};

}  // namespace Web
