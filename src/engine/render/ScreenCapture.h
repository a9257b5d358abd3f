#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// Pictures of the screen as the player sees it. The game asks; the host that draws the frames takes the
// picture after the next frame is drawn and writes it as a PNG, then answers on the main thread. A host
// that draws nothing (the headless simulator) does not take pictures: `available` is false there.
class ScreenCapture {
public:
    // Called with an empty string once written, else with why not.
    using Done = std::function<void(const std::string& error)>;
    struct Request {
        std::string path;
        Done done;
    };

    static bool available();
    static void CaptureScreenshot(const std::string& path, Done done);

    // For the drawing host.
    static void SetAvailable(bool available);
    static std::vector<Request> TakeRequests();
};

}  // namespace Engine
