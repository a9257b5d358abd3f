#pragma once
#include <curl/curl.h>

#include <string>

namespace Engine {

// The HTTP library, opened on first use rather than linked: linked, it and the two dozen libraries it
// pulls in (TLS, Kerberos, LDAP, IDN, ...) are loaded and relocated before main, some 12 ms of every
// start, though most runs make their first request late or never. The calls keep curl's own names and
// signatures; the options are curl's.
struct Curl {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* easy);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* easy);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_cleanup)(CURLM* multi);

    // The library, opened and started (curl_global_init) by the first call from any thread; null when
    // it cannot be, with the reason in `error`.
    static const Curl* Open(std::string* error = nullptr);
};

}  // namespace Engine
