#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace Engine {

// The state of one request that its download fills and the main thread reads. The download writes the
// results, then sets `done` (release); the main thread reads them only after seeing `done` (acquire).
struct WebTransfer {
    std::string url;
    WebRequest::Limits limits;
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};

    std::mutex mutex;  // guards `finished`
    std::condition_variable finished;

    std::vector<std::uint8_t> body;
    std::string error;
    long status = 0;

    void Finish() {
        std::lock_guard lock(mutex);
        done.store(true, std::memory_order_release);
        finished.notify_all();
    }
};

// The download of an http(s) URL, by the HTTP back-end the build has: curl on a worker thread
// (HttpDownload.cpp), or the browser's fetch, answered on the main thread (web/HttpDownloadFetch.cpp).
// Either way the transfer is finished exactly once, with the same error texts.
class HttpDownload {
public:
    static std::unique_ptr<HttpDownload> Start(std::shared_ptr<WebTransfer> transfer);
    virtual ~HttpDownload() = default;
    // Ends the download now (a finished one stays as it is); on return the back-end no longer touches
    // the transfer.
    virtual void Abort() = 0;
    // Whether the download can end while the main thread blocks waiting for it (a worker's can; one
    // answered on the main thread between frames cannot).
    virtual bool EndsWhileWaitedFor() const = 0;
};

// A blocking GET for a worker thread (in a page, never its main thread): the body, or a
// std::runtime_error with the reason (HttpBodyTooLarge past `maxBytes`, a status of 400 or more, a
// failed connection). Setting `stopping` ends it early where the back-end can (curl; the browser's
// synchronous fetch runs to its time-out).
class HttpBodyTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
std::string HttpGetOnWorker(const std::string& url, double connectTimeoutSeconds, double timeoutSeconds,
                            std::size_t maxBytes, const std::atomic<bool>& stopping);

// The error texts both back-ends give.
inline constexpr const char* kRequestAborted = "Request aborted";
inline std::string BodyTooLargeError(std::uint64_t limit) {
    return "The body is larger than the limit of " + std::to_string(limit) + " bytes";
}

}  // namespace Engine
