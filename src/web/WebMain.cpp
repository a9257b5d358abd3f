// The web host: the game in a browser page. The page's address's query holds the driving options.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "web/WebHost.h"
#include "web/WebOptions.h"

namespace {

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(char*, PageQuery, (), {
    const query = globalThis.location ? location.search : "";
    const size = lengthBytesUTF8(query) + 1;
    const text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});
// clang-format on

// A problem that stops the game, shown on the page in place of the canvas (and on the console).
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, ShowProblem, (const char* text), {
    const message = UTF8ToString(text);
    console.error("molehop-web: " + message);
    if (Module.showProblem) Module.showProblem(message);
});
// clang-format on

Web::WebHost* host = nullptr;

void Frame(void*) {
    try {
        if (!host->Frame()) emscripten_cancel_main_loop();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        ShowProblem(e.what());
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    host->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

int main() {
    char* query = PageQuery();
    auto parsed = Web::ParseWebOptions(query);
    std::free(query);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        ShowProblem(problem->c_str());
        return 2;
    }
    try {
        // Lives as long as the page: the browser calls its frames after main returns.
        host = new Web::WebHost(std::get<Web::WebOptions>(std::move(parsed)));
        host->Start();
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return 2;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
    return 0;
}
