#include <emscripten.h>

#include "engine/platform/ProcessSpawn.h"

namespace Engine {

namespace {

// 1 when a page opened the address, 0 when this context has no window (a worker, Node.js).
EM_JS(int, OpenInNewTab, (const char* url), {
    if (typeof window == "undefined" || !window.open) return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});

}  // namespace

SpawnResult SpawnProgram(const std::vector<std::string>& arguments) {
    SpawnResult result;
    if (arguments.size() != 2 || arguments[0] != "xdg-open") {
        result.error = "a page cannot start programs";
    } else if (OpenInNewTab(arguments[1].c_str())) {
        result.started = true;
    } else {
        result.error = "no browser window to open the address in";
    }
    return result;
}

}  // namespace Engine
