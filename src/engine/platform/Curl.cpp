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
    void* library = dlopen(MOLEHOP_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        o.error = std::string("the HTTP library cannot be loaded: ") + (why ? why : MOLEHOP_CURL_LIBRARY);
        return o;
    }
    Curl& c = o.curl;
    std::string& e = o.error;
    bool found = Find(library, "curl_global_init", c.global_init, e) &&
                 Find(library, "curl_easy_init", c.easy_init, e) &&
                 Find(library, "curl_easy_setopt", c.easy_setopt, e) &&
                 Find(library, "curl_easy_perform", c.easy_perform, e) &&
                 Find(library, "curl_easy_getinfo", c.easy_getinfo, e) &&
                 Find(library, "curl_easy_strerror", c.easy_strerror, e) &&
                 Find(library, "curl_easy_cleanup", c.easy_cleanup, e) &&
                 Find(library, "curl_multi_init", c.multi_init, e) &&
                 Find(library, "curl_multi_add_handle", c.multi_add_handle, e) &&
                 Find(library, "curl_multi_perform", c.multi_perform, e) &&
                 Find(library, "curl_multi_poll", c.multi_poll, e) &&
                 Find(library, "curl_multi_wakeup", c.multi_wakeup, e) &&
                 Find(library, "curl_multi_info_read", c.multi_info_read, e) &&
                 Find(library, "curl_multi_remove_handle", c.multi_remove_handle, e) &&
                 Find(library, "curl_multi_cleanup", c.multi_cleanup, e);
    // The library stays open for the life of the process, as a linked one would.
    if (!found) return o;
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        e = "the HTTP library did not start";
        return o;
    }
    o.ok = true;
    return o;
}

}  // namespace

const Curl* Curl::Open(std::string* error) {
    static const Opened opened = OpenOnce();
    if (!opened.ok && error) *error = opened.error;
    return opened.ok ? &opened.curl : nullptr;
}

}  // namespace Engine
