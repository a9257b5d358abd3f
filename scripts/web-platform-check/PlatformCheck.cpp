// The engine's web back-ends in a real browser page (scripts/check-web-platform loads it twice in
// headless Chromium): the settings store in IndexedDB across a reload, the cryptography on the page's
// thread and on a worker thread (known answers), and downloads by the browser's fetch: a found file and
// a missing one from the page's thread, and a blocking download on a worker thread. Each result is one
// console line the runner compares; "DONE" ends a visit.
#include <emscripten.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/Crypto.h"
#include "engine/platform/HttpDownload.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/WebRequest.h"

namespace {

using namespace Engine;

std::shared_ptr<WebRequest> found, missing;
// The blocking download of a worker thread (the remote configuration's), watched from the frames.
std::thread getter;
std::string gotten;
std::atomic<bool> getterDone{false}, stopping{false};

std::string Sha256Hex(const char* text) {
    return Crypto::ToHex(Crypto::Sha256(Crypto::AsBytes(text)));
}

void Frame() {
    if (!found->isDone() || !missing->isDone() || !getterDone) return;
    getter.join();
    std::printf("found %ld [%s] [%s]\n", found->responseCode(), found->text().c_str(),
                found->error().c_str());
    std::printf("missing %ld [%s]\n", missing->responseCode(), missing->error().c_str());
    std::printf("worker get [%s]\n", gotten.c_str());
    std::printf("DONE\n");
    emscripten_cancel_main_loop();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void StartCheck(const char* origin) {
    PrefsStore store("/persistent/prefs.db");
    auto visits = store.Read("visits");
    std::int64_t visit = (visits ? std::get<std::int64_t>(*visits) : 0) + 1;
    store.Write("visits", visit);
    std::printf("visit %lld\n", static_cast<long long>(visit));

    std::printf("sha256 %s\n", Sha256Hex("abc").c_str());
    std::printf("md5 %s\n", Crypto::ToHex(Crypto::Md5(Crypto::AsBytes("abc"))).c_str());
    auto key = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("password"), Crypto::AsBytes("salt"), 2, 20);
    std::printf("pbkdf2 %s\n", Crypto::ToHex(key).c_str());
    Crypto::Bytes aesKey(16, 0x2b), iv(16, 0x00);
    auto sealed = Crypto::AesCbcEncrypt(Crypto::AsBytes("molehop"), aesKey, iv);
    std::printf("aes %zu [%s]\n", sealed.size(),
                Crypto::AsString(Crypto::AesCbcDecrypt(sealed, aesKey, iv)).c_str());
    std::string onWorker;
    std::thread worker([&] { onWorker = Sha256Hex("abc"); });
    worker.join();
    std::printf("worker sha256 %s\n", onWorker.c_str());

    found = WebRequest::Get(std::string(origin) + "/hello.txt");
    missing = WebRequest::Get(std::string(origin) + "/nothing-here");
    getter = std::thread([url = std::string(origin) + "/hello.txt"] {
        try {
            gotten = HttpGetOnWorker(url, 5.0, 10.0, 1024, stopping);
        } catch (const std::exception& e) {
            gotten = std::string("failed: ") + e.what();
        }
        getterDone = true;
    });
    emscripten_set_main_loop(Frame, 0, false);
}

int main() {
    // The persistent folder is loaded from IndexedDB before anything reads it.
    EM_ASM({
        Module["molehopMountPersistentFolder"](
            "/persistent", function(error) {
                if (error) console.log("mount failed: " + error);
                Module["ccall"]("StartCheck", null, ["string"], [location.origin]);
            });
    });
    emscripten_exit_with_live_runtime();
}
