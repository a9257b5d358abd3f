#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/platform/HttpDownload.h"

namespace Engine {

namespace {

// Whether this JavaScript context can make requests (a page or a worker; not Node.js).
EM_JS(int, CanFetch, (), { return typeof XMLHttpRequest != "undefined" ? 1 : 0; });

// A download by the browser's fetch, started and answered on the main thread: the callbacks run between
// frames, when the page's event loop runs, so no worker thread is needed. The fetch is closed, and its
// callbacks silenced, when the download is aborted or destroyed.
class FetchDownload final : public HttpDownload {
public:
    explicit FetchDownload(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {
        if (!CanFetch()) {
            transfer_->error = "HTTP downloads need a browser (this program runs without one)";
            transfer_->Finish();
            return;
        }
        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strcpy(attributes.requestMethod, "GET");
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attributes.userData = this;
        attributes.onsuccess = [](emscripten_fetch_t* f) {
            if (auto* self = Self(f)) self->Done(f, true);
        };
        attributes.onerror = [](emscripten_fetch_t* f) {
            if (auto* self = Self(f)) self->Done(f, false);
        };
        attributes.onprogress = [](emscripten_fetch_t* f) {
            if (auto* self = Self(f)) self->Progress(f);
        };
        if (transfer_->limits.timeoutSeconds > 0)
            attributes.timeoutMSecs = static_cast<unsigned long>(transfer_->limits.timeoutSeconds * 1000.0);
        fetch_ = emscripten_fetch(&attributes, transfer_->url.c_str());
    }
    ~FetchDownload() override { FetchDownload::Abort(); }

    void Abort() override {
        if (!fetch_) return;
        emscripten_fetch_t* fetch = fetch_;
        fetch_ = nullptr;
        fetch->userData = nullptr;  // the close calls onerror: it must not find this download
        emscripten_fetch_close(fetch);
        if (!transfer_->done.load()) {
            transfer_->error =
                tooLarge_ ? BodyTooLargeError(transfer_->limits.maxBodyBytes) : kRequestAborted;
            transfer_->body.clear();
            transfer_->Finish();
        }
    }

    bool EndsWhileWaitedFor() const override { return false; }

private:
    static FetchDownload* Self(emscripten_fetch_t* fetch) {
        return static_cast<FetchDownload*>(fetch->userData);
    }

    void Progress(emscripten_fetch_t* fetch) {
        WebTransfer& t = *transfer_;
        if (fetch->totalBytes > 0) t.expected.store(fetch->totalBytes, std::memory_order_relaxed);
        std::uint64_t received = fetch->dataOffset + fetch->numBytes;
        t.received.store(received, std::memory_order_relaxed);
        // A fetch cannot be closed inside its own callback: a body past the cap is dropped when it ends.
        std::uint64_t cap = t.limits.maxBodyBytes;
        if (cap > 0 && (received > cap || fetch->totalBytes > cap)) tooLarge_ = true;
    }

    void Done(emscripten_fetch_t* fetch, bool succeeded) {
        WebTransfer& t = *transfer_;
        fetch_ = nullptr;
        t.status = fetch->status;
        if (tooLarge_ || (t.limits.maxBodyBytes > 0 && fetch->numBytes > t.limits.maxBodyBytes)) {
            t.error = BodyTooLargeError(t.limits.maxBodyBytes);
        } else {
            if (fetch->numBytes > 0) t.body.assign(fetch->data, fetch->data + fetch->numBytes);
            if (!succeeded)
                t.error = t.status == 0 ? "Cannot connect to " + t.url
                                        : "HTTP/1.1 " + std::to_string(t.status) + " " + fetch->statusText;
        }
        if (!t.error.empty() && t.status == 0) t.body.clear();
        t.received.store(t.body.size(), std::memory_order_relaxed);
        emscripten_fetch_close(fetch);
        t.Finish();
    }

    std::shared_ptr<WebTransfer> transfer_;
    emscripten_fetch_t* fetch_ = nullptr;
    bool tooLarge_ = false;
};

}  // namespace

std::string HttpGetOnWorker(const std::string& url, double connectTimeoutSeconds, double timeoutSeconds,
                            std::size_t maxBytes, const std::atomic<bool>&) {
    if (!CanFetch())
        throw std::runtime_error("HTTP downloads need a browser (this program runs without one)");
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    // The browser's fetch has one time-out for the whole request, connection included.
    attributes.timeoutMSecs = static_cast<unsigned long>((connectTimeoutSeconds + timeoutSeconds) * 1000.0);
    std::unique_ptr<emscripten_fetch_t, EMSCRIPTEN_RESULT (*)(emscripten_fetch_t*)> fetch(
        emscripten_fetch(&attributes, url.c_str()), emscripten_fetch_close);
    if (!fetch) throw std::runtime_error("the request could not be made");
    if (fetch->status == 0) throw std::runtime_error("Cannot connect to " + url);
    if (fetch->status >= 400) throw std::runtime_error("HTTP status " + std::to_string(fetch->status));
    if (fetch->numBytes > maxBytes) throw HttpBodyTooLarge(BodyTooLargeError(maxBytes));
    return std::string(fetch->data, fetch->data + fetch->numBytes);
}

std::unique_ptr<HttpDownload> HttpDownload::Start(std::shared_ptr<WebTransfer> transfer) {
    return std::make_unique<FetchDownload>(std::move(transfer));
}

}  // namespace Engine
