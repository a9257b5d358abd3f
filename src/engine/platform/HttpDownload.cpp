/*
 * Fetches HTTP and HTTPS bodies with curl in two ways. HttpDownload::Start gives a transfer its
 * own worker thread, which drives curl's multi interface, fills the shared WebTransfer from
 * callbacks and calls Finish at the end. Abort, which the destructor runs too, sets the transfer's
 * flag, wakes the worker and joins it. HttpGetOnWorker blocks its caller instead, returns the body
 * and throws on failure. Both ways count the body as it arrives and look at a stop flag in the
 * progress callback.
 */
#include "engine/platform/HttpDownload.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <thread>

#include "engine/platform/Curl.h"

namespace Engine {

namespace {

// A download by curl on a worker thread of its own. Abort wakes the worker's poll, so an abort ends
// the transfer at once even while the server is silent, and joins the worker.
class CurlDownload final : public HttpDownload {
public:
    explicit CurlDownload(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {
        // Started in the constructor's body, when the members declared after worker_, such as
        // mutex_ and multi_, are initialised too; Run may use them at once.
        worker_ = std::thread([this] { Run(); });
    }
    // The worker uses this object, and destroying a std::thread that is still joinable would end
    // the program, so the join must come first.
    ~CurlDownload() override { CurlDownload::Abort(); }

    void Abort() override {
        // Set before multi_ is looked at: if that is still null, the worker has yet to reach its
        // loop and will find the flag there.
        transfer_->abort.store(true);
        {
            std::lock_guard lock(mutex_);
            // multi_ is set only after the library was opened, so Open does not return null here.
            if (multi_) Curl::Open()->multi_wakeup(multi_);
        }
        // A second call, as from the destructor after an explicit Abort, finds nothing left to
        // join.
        if (worker_.joinable()) worker_.join();
    }
    bool EndsWhileWaitedFor() const override { return true; }

private:
    void Run();
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    std::shared_ptr<WebTransfer> transfer_;
    std::thread worker_;
    std::mutex mutex_;  // guards `multi_`, the worker's, woken by Abort
    CURLM* multi_ = nullptr;
    bool tooLarge_ = false;   // the worker's: the body passed limits.maxBodyBytes
    std::string statusLine_;  // the last "HTTP/..." line of the response headers
};

std::size_t CurlDownload::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* d = static_cast<CurlDownload*>(user);
    WebTransfer& t = *d->transfer_;
    std::size_t n = size * count;
    // A chunked body announces no length for the library to check against the cap.
    if (t.limits.maxBodyBytes > 0 && t.body.size() + n > t.limits.maxBodyBytes) {
        // curl itself will report only a failed write; the flag tells Run the real reason. With a
        // cap of 100 and 90 bytes held, a piece of 20 is refused whole.
        d->tooLarge_ = true;
        return 0;  // ends the transfer
    }
    t.body.insert(t.body.end(), data, data + n);
    t.received.store(t.body.size(), std::memory_order_relaxed);
    return n;
}

std::size_t CurlDownload::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* d = static_cast<CurlDownload*>(user);
    std::string_view line(data, size * count);
    // Each response of a redirect chain brings its own status line, and a later one replaces the
    // earlier. The line break at its end is trimmed.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        d->statusLine_ = line;
    }
    return size * count;
}

int CurlDownload::OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    WebTransfer& t = *static_cast<CurlDownload*>(user)->transfer_;
    // curl passes 0 while the length is unknown, which leaves `expected` as it was. A return value
    // other than 0 makes curl end the transfer.
    if (total > 0) t.expected.store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
    return t.abort.load() ? 1 : 0;
}

void CurlDownload::Run() {
    WebTransfer& t = *transfer_;
    // Opened here, on the worker: the first request's thread pays for loading the library, not the frame.
    const Curl* curl = Curl::Open(&t.error);
    if (!curl) {
        t.Finish();
        return;
    }
    CURL* easy = curl->easy_init();
    CURLM* multiHandle = curl->multi_init();
    if (!easy || !multiHandle) {
        // One of the two may have been made, so each is released on its own.
        if (easy) curl->easy_cleanup(easy);
        if (multiHandle) curl->multi_cleanup(multiHandle);
        t.error = "the HTTP library did not start";
        t.Finish();
        return;
    }
    const WebRequest::Limits& limits = t.limits;
    // curl may write to this buffer as long as the easy handle lives, so it must outlast the
    // handle. It starts empty so that a missing text can be told below.
    char curlError[CURL_ERROR_SIZE] = {};
    curl->easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // The first address and the redirects are both held to these two schemes, whatever else the
    // library supports.
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    if (limits.maxBodyBytes > 0)
        curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    if (limits.timeoutSeconds > 0)
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutSeconds * 1000.0));
    if (limits.lowSpeedSeconds > 0 && limits.lowSpeedBytesPerSecond > 0) {
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        // curl takes whole seconds, and 0 would switch the check off: 2.6 becomes 3, while 0.3
        // rounds to 0 and is raised to 1.
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(limits.lowSpeedSeconds)));
    }
    // Keeps curl from using signals, which concern the whole process and not just this thread.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl->easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl->multi_add_handle(multiHandle, easy);
    {
        std::lock_guard lock(mutex_);
        // From here on Abort can wake the poll; an earlier abort is caught by the loop's first
        // test.
        multi_ = multiHandle;
    }

    int running = 1;
    while (running && !t.abort.load()) {
        // The callbacks run inside this call, on the worker, so tooLarge_ and statusLine_ need no
        // lock.
        if (curl->multi_perform(multiHandle, &running) != CURLM_OK) break;
        // Waits for network activity, a wakeup or at most 1000 ms. A wakeup sent just before the
        // wait is not lost: curl then returns from the poll at once.
        if (running) curl->multi_poll(multiHandle, nullptr, 0, 1000, nullptr);
    }
    CURLcode result = CURLE_OK;
    int left = 0;
    // The multi interface hands out a transfer's result only as a message. One easy handle was
    // added, so a finished message is this transfer's.
    while (CURLMsg* message = curl->multi_info_read(multiHandle, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;

    // An abort and a body over the cap make curl fail as well, so both are tested before the
    // general error, which would hide the cause.
    if (t.abort.load()) {
        t.error = kRequestAborted;
    } else if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        t.error = BodyTooLargeError(limits.maxBodyBytes);
    } else if (running || result != CURLE_OK) {
        t.error = curlError[0] ? curlError : curl->easy_strerror(result);
    } else {
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
        // For curl a 404 is a completed transfer, so the status is judged here, and the server's
        // own status line becomes the error text.
        if (t.status < 200 || t.status >= 300)
            t.error = statusLine_.empty() ? "HTTP/1.1 " + std::to_string(t.status) : statusLine_;
    }
    // The status is read above only after a completed transfer, so a 404 keeps its body. Swapping
    // with an empty vector also frees the memory, which clear would not do.
    if (!t.error.empty() && t.status == 0) std::vector<std::uint8_t>().swap(t.body);  // a part is no body
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock before the handle is destroyed, so that Abort cannot wake one
        // that is gone.
        multi_ = nullptr;
    }
    curl->multi_remove_handle(multiHandle, easy);
    curl->easy_cleanup(easy);
    curl->multi_cleanup(multiHandle);
    t.Finish();
}

// What curl's callbacks need during one HttpGetOnWorker call, passed to them as `user`. `stopping`
// must be set before the transfer, since OnProgress reads through it without a test.
struct BlockingGet {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& get = *static_cast<BlockingGet*>(user);
        // A maxBytes of 0 admits no body at all, unlike maxBodyBytes above, where 0 means no cap.
        if (get.body.size() + size * count > get.maxBytes) {
            get.tooLarge = true;
            return 0;  // ends the transfer
        }
        get.body.append(data, size * count);
        return size * count;
    }
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<BlockingGet*>(user)->stopping->load() ? 1 : 0;
    }
};

}  // namespace

std::string HttpGetOnWorker(const std::string& url, double connectTimeoutSeconds, double timeoutSeconds,
                            std::size_t maxBytes, const std::atomic<bool>& stopping) {
    std::string why;
    const Curl* curl = Curl::Open(&why);
    if (!curl) throw std::runtime_error(why);
    // The deleter cleans the handle up on each throw below and is not called for null.
    std::unique_ptr<CURL, void (*)(CURL*)> easy(curl->easy_init(), curl->easy_cleanup);
    if (!easy) throw std::runtime_error("the HTTP library did not start");
    BlockingGet get;
    get.maxBytes = maxBytes;
    get.stopping = &stopping;
    curl->easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl->easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutSeconds * 1000));
    curl->easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    curl->easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, BlockingGet::OnBody);
    curl->easy_setopt(easy.get(), CURLOPT_WRITEDATA, &get);
    curl->easy_setopt(easy.get(), CURLOPT_XFERINFOFUNCTION, BlockingGet::OnProgress);
    curl->easy_setopt(easy.get(), CURLOPT_XFERINFODATA, &get);
    curl->easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L);
    CURLcode result = curl->easy_perform(easy.get());
    // Going over the cap also makes easy_perform fail, so this test comes first to give the more
    // exact exception. A stop through `stopping` ends in the general one.
    if (get.tooLarge) throw HttpBodyTooLarge(BodyTooLargeError(maxBytes));
    if (result != CURLE_OK) throw std::runtime_error(curl->easy_strerror(result));
    long status = 0;
    curl->easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed here, because curl does that only when asked; a 302 passes this
    // test and its own body is returned.
    if (status >= 400) throw std::runtime_error("HTTP status " + std::to_string(status));
    return get.body;
}

std::unique_ptr<HttpDownload> HttpDownload::Start(std::shared_ptr<WebTransfer> transfer) {
    return std::make_unique<CurlDownload>(std::move(transfer));
}

}  // namespace Engine
