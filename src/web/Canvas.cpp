/*
 * Opens the WebGL 2 context on the page's canvas and keeps the drawing buffer's size in step with
 * the canvas's CSS size, which the frame loop rechecks through Fit.
 */
#include "web/Canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Web {

namespace {

constexpr const char* kTarget = "#canvas";

}  // namespace

Canvas::Canvas() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kTarget, &attributes);
    // Handles are positive, so zero or less is a failure; throwing here skips the destructor,
    // which would have no context to destroy.
    if (context <= 0) throw std::runtime_error("this browser gives no WebGL 2 context");
    context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    // The stored size starts at 0x0 and Fit yields at least 1x1, so this first call sets the
    // buffer's size.
    Fit();
}

Canvas::~Canvas() {
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool Canvas::Fit() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kTarget, &cssWidth, &cssHeight);
    scale_ = emscripten_get_device_pixel_ratio();
    // Written as a negation so that NaN also falls back to 1.
    if (!(scale_ > 0.0)) scale_ = 1.0;
    // 360 CSS pixels at ratio 2.625 give 945; a collapsed canvas still gets 1.
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * scale_)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * scale_)));
    // Assigning a canvas's size clears it, even to the same values, so an unchanged size stops
    // here.
    if (width == width_ && height == height_) return false;
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(kTarget, width_, height_);
    return true;
}

}  // namespace Web
