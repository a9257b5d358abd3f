/*
 * Holds screenshot requests in one shared queue until the host takes them; while capture is
 * unavailable, a request is answered at once with an error.
 */
#include "engine/render/ScreenCapture.h"

#include <utility>

namespace Engine {

namespace {

struct Captures {
    bool available = false;
    std::vector<ScreenCapture::Request> pending;
};

// Built on first use, so static initialisers elsewhere can call it too.
Captures& State() {
    static Captures captures;
    return captures;
}

}  // namespace

bool ScreenCapture::available() {
    return State().available;
}

void ScreenCapture::CaptureScreenshot(const std::string& path, Done done) {
    if (!State().available) {
        if (done) done("this host draws no picture");
        return;
    }
    State().pending.push_back({path, std::move(done)});
}

void ScreenCapture::SetAvailable(bool available) {
    State().available = available;
    if (!available) State().pending.clear();
}

std::vector<ScreenCapture::Request> ScreenCapture::TakeRequests() {
    // Empties the queue while handing it over, so no request is taken twice.
    return std::exchange(State().pending, {});
}

}  // namespace Engine
