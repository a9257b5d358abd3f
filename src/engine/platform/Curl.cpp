/*
 * Loads the curl library at run time and fills a table of function pointers from it. Curl::Open
 * runs OpenOnce on its first call and keeps the outcome, a usable table or an error text, for
 * later calls. OpenOnce loads the library, looks up the functions through Find and then starts
 * curl, stopping at the first step that fails.
 */
#include "engine/platform/Curl.h"

#include <dlfcn.h>

namespace Engine {

namespace {

#ifndef MOLEHOP_CURL_LIBRARY
#define MOLEHOP_CURL_LIBRARY "libcurl.so.4"
#endif

struct Opened {
    Curl curl{};
    std::string error;
    bool ok = false;
};

template <class F>
bool Find(void* library, const char* name, F& into, std::string& error) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        error = std::string(MOLEHOP_CURL_LIBRARY " has no ") + name;
        return false;
    }
    into = reinterpret_cast<F>(symbol);
    return true;
}

Opened OpenOnce() {
    Opened o;
    // RTLD_NOW resolves the library's own symbols here, so an incomplete installation fails now
    // and not in the middle of a request.
    void* library = dlopen(MOLEHOP_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        o.error = std::string("the HTTP library cannot be loaded: ") + (why ? why : MOLEHOP_CURL_LIBRARY);
        return o;
    }
    Curl& c = o.curl;
    // Each call by curl's own name, "curl_" and the member's.
#define MOLEHOP_CURL_CALL(call) Find(library, "curl_" #call, c.call, o.error)
    // The chain stops at the first name not found, so o.error names that one.
    bool found = MOLEHOP_CURL_CALL(global_init) && MOLEHOP_CURL_CALL(easy_init) &&
                 MOLEHOP_CURL_CALL(easy_setopt) && MOLEHOP_CURL_CALL(easy_perform) &&
                 MOLEHOP_CURL_CALL(easy_getinfo) && MOLEHOP_CURL_CALL(easy_strerror) &&
                 MOLEHOP_CURL_CALL(easy_cleanup) && MOLEHOP_CURL_CALL(multi_init) &&
                 MOLEHOP_CURL_CALL(multi_add_handle) && MOLEHOP_CURL_CALL(multi_perform) &&
                 MOLEHOP_CURL_CALL(multi_poll) && MOLEHOP_CURL_CALL(multi_wakeup) &&
                 MOLEHOP_CURL_CALL(multi_info_read) && MOLEHOP_CURL_CALL(multi_remove_handle) &&
                 MOLEHOP_CURL_CALL(multi_cleanup);
#undef MOLEHOP_CURL_CALL
    // The library stays open for the life of the process, as a linked one would.
    if (!found) return o;
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        o.error = "the HTTP library did not start";
        return o;
    }
    o.ok = true;
    return o;
}

}  // namespace

const Curl* Curl::Open(std::string* error) {
    // C++ initialises a local static once, and other threads wait for it meanwhile. A failure is
    // kept as well and not tried again.
    static const Opened opened = OpenOnce();
    if (!opened.ok && error) *error = opened.error;
    return opened.ok ? &opened.curl : nullptr;
}

}  // namespace Engine
