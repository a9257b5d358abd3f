#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/Curl.h"
#include "engine/platform/File.h"
#include "engine/platform/ImageConversion.h"

namespace Engine {

namespace {

constexpr const char* kAborted = "Request aborted";
// The scale of the progress estimate of a body of unknown length.
constexpr double kUnknownLengthScale = 1024.0 * 1024.0;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool HasScheme(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

}  // namespace

// The state the worker fills and the main thread reads. The worker writes the results, then sets
// `done` (release); the main thread reads them only after seeing `done` (acquire).
struct WebRequest::Transfer {
    std::string url;
    Limits limits;
    bool tooLarge = false;  // the worker's: the body passed limits.maxBodyBytes
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};

    std::mutex mutex;  // guards `multi` (the worker's, woken by Abort) and `finished`
    CURLM* multi = nullptr;
    std::condition_variable finished;

    std::vector<std::uint8_t> body;
    std::string error;
    long status = 0;
    std::string statusLine;  // the last "HTTP/..." line of the response headers

    void Finish() {
        std::lock_guard lock(mutex);
        done.store(true, std::memory_order_release);
        finished.notify_all();
    }
    void Run();
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
};

// The requests of one runtime, aborted when the runtime ends.
struct WebRequest::Registry {
    std::vector<WebRequest*> live;
    Limits limits;
    ~Registry() {
        for (WebRequest* request : live) {
            request->registry_ = nullptr;
            request->Abort();
        }
    }
};

std::size_t WebRequest::Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // A chunked body announces no length for the library to check against the cap.
    if (t->limits.maxBodyBytes > 0 && t->body.size() + n > t->limits.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.insert(t->body.end(), data, data + n);
    t->received.store(t->body.size(), std::memory_order_relaxed);
    return n;
}

std::size_t WebRequest::Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        t->statusLine = line;
    }
    return size * count;
}

int WebRequest::Transfer::OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (total > 0) t->expected.store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
    return t->abort.load() ? 1 : 0;
}

void WebRequest::Transfer::Run() {
    // Opened here, on the worker: the first request's thread pays for loading the library, not the frame.
    const Curl* curl = Curl::Open(&error);
    if (!curl) {
        Finish();
        return;
    }
    CURL* easy = curl->easy_init();
    CURLM* multiHandle = curl->multi_init();
    if (!easy || !multiHandle) {
        if (easy) curl->easy_cleanup(easy);
        if (multiHandle) curl->multi_cleanup(multiHandle);
        error = "the HTTP library did not start";
        Finish();
        return;
    }
    char curlError[CURL_ERROR_SIZE] = {};
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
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
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(limits.lowSpeedSeconds)));
    }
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
        std::lock_guard lock(mutex);
        multi = multiHandle;
    }

    // Abort wakes the poll, so an abort ends the transfer at once even while the server is silent.
    int running = 1;
    while (running && !abort.load()) {
        if (curl->multi_perform(multiHandle, &running) != CURLM_OK) break;
        if (running) curl->multi_poll(multiHandle, nullptr, 0, 1000, nullptr);
    }
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multiHandle, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;

    if (abort.load()) {
        error = kAborted;
    } else if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = "The body is larger than the limit of " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else if (running || result != CURLE_OK) {
        error = curlError[0] ? curlError : curl->easy_strerror(result);
    } else {
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status >= 300)
            error = statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : statusLine;
    }
    if (!error.empty() && status == 0) std::vector<std::uint8_t>().swap(body);  // a part is no body
    {
        std::lock_guard lock(mutex);
        multi = nullptr;
    }
    curl->multi_remove_handle(multiHandle, easy);
    curl->easy_cleanup(easy);
    curl->multi_cleanup(multiHandle);
    Finish();
}

void WebRequest::SetLimits(const Limits& limits) {
    Runtime::Current().Service<Registry>().limits = limits;
}

WebRequest::Limits WebRequest::limits() {
    return Runtime::HasCurrent() ? Runtime::Current().Service<Registry>().limits : Limits{};
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(std::move(url));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)), transfer_(std::make_shared<Transfer>()) {
    transfer_->url = url_;
    if (Runtime::HasCurrent()) {
        registry_ = &Runtime::Current().Service<Registry>();
        registry_->live.push_back(this);
        transfer_->limits = registry_->limits;
    }
    Start();
}

WebRequest::~WebRequest() {
    Abort();
    if (registry_) std::erase(registry_->live, this);
}

void WebRequest::Start() {
    if (StartsWithNoCase(url_, "http://") || StartsWithNoCase(url_, "https://")) {
        worker_ = std::thread([transfer = transfer_] { transfer->Run(); });
        return;
    }
    if (StartsWithNoCase(url_, "file://")) {
        std::string path = url_.substr(7);
        if (StartsWithNoCase(path, "localhost/")) path.erase(0, 9);
        ReadLocal(path);
    } else if (HasScheme(url_)) {
        transfer_->error = "Unsupported URL: " + url_.substr(0, url_.find("://") + 3);
        transfer_->Finish();
    } else if (url_.starts_with('/') || !Runtime::HasCurrent()) {
        ReadLocal(url_);
    } else {
        ReadLocal((std::filesystem::path(Application::streamingAssetsPath()) / url_).string());
    }
}

void WebRequest::ReadLocal(const std::string& path) {
    Transfer& t = *transfer_;
    // A local file is held to the same cap as a download.
    std::size_t cap = t.limits.maxBodyBytes > 0 ? static_cast<std::size_t>(t.limits.maxBodyBytes) : SIZE_MAX;
    if (auto error = File::ReadAllBytes(path, t.body, cap)) {
        t.error = "Cannot read " + path + ": " + error.message();
        t.body.clear();
    } else {
        t.received = t.body.size();
        t.expected = t.body.size();
    }
    t.Finish();
}

bool WebRequest::isDone() const {
    return transfer_->done.load(std::memory_order_acquire);
}

float WebRequest::progress() const {
    if (isDone()) return 1.0f;
    auto expected = transfer_->expected.load(std::memory_order_relaxed);
    auto received = static_cast<double>(transfer_->received.load(std::memory_order_relaxed));
    // Without a length the share is unknown, but a caller watching for a stall must see bytes arrive.
    if (expected == 0) return static_cast<float>(received / (received + kUnknownLengthScale));
    return static_cast<float>(std::min(received / static_cast<double>(expected), 1.0));
}

std::string WebRequest::error() const {
    return isDone() ? transfer_->error : std::string();
}

long WebRequest::responseCode() const {
    return isDone() ? transfer_->status : 0;
}

std::uint64_t WebRequest::downloadedBytes() const {
    return transfer_->received.load(std::memory_order_relaxed);
}

const std::vector<std::uint8_t>& WebRequest::bytes() const {
    static const std::vector<std::uint8_t> kNone;
    return isDone() ? transfer_->body : kNone;
}

std::string WebRequest::text() const {
    const auto& data = bytes();
    return std::string(data.begin(), data.end());
}

bool WebRequest::HasData() const {
    return !disposed_ && isDone() && transfer_->error.empty();
}

std::shared_ptr<Texture2D> WebRequest::texture() {
    if (!textureTried_ && HasData()) {
        textureTried_ = true;
        try {
            texture_ = ImageConversion::LoadImage(transfer_->body);
            texture_->SetName(LastPieceOfUrl());
        } catch (const ImageFormatException& e) {
            Debug::LogWarning("WebRequest: " + url_ + " is not an image: " + e.what());
        }
    }
    return texture_;
}

std::shared_ptr<AudioClip> WebRequest::GetAudioClip() {
    if (!clipTried_ && HasData()) {
        clipTried_ = true;
        try {
            // The clip keeps the encoded bytes and decodes them only when its samples are asked for.
            auto encoded = std::make_shared<const std::vector<std::uint8_t>>(transfer_->body);
            clip_ = AudioDecoder::DecodeLazily(std::move(encoded), LastPieceOfUrl());
        } catch (const AudioFormatException& e) {
            Debug::LogWarning("WebRequest: " + url_ + " is not a sound: " + e.what());
        }
    }
    return clip_;
}

std::shared_ptr<AssetBundle> WebRequest::assetBundle() {
    if (!bundle_ && HasData()) bundle_ = std::make_shared<AssetBundle>(LastPieceOfUrl(), transfer_->body);
    return bundle_;
}

bool WebRequest::Wait(double timeoutSeconds) {
    std::unique_lock lock(transfer_->mutex);
    auto done = [&] { return transfer_->done.load(std::memory_order_acquire); };
    if (timeoutSeconds < 0) {
        transfer_->finished.wait(lock, done);
        return true;
    }
    return transfer_->finished.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), done);
}

void WebRequest::Abort() {
    transfer_->abort.store(true);
    {
        std::lock_guard lock(transfer_->mutex);
        if (transfer_->multi) Curl::Open()->multi_wakeup(transfer_->multi);
    }
    Join();
}

void WebRequest::Join() {
    if (worker_.joinable()) worker_.join();
}

void WebRequest::Dispose() {
    Abort();
    disposed_ = true;
    std::vector<std::uint8_t>().swap(transfer_->body);
    texture_.reset();
    clip_.reset();
    bundle_.reset();
}

std::string WebRequest::LastPieceOfUrl() const {
    std::string_view path(url_);
    path = path.substr(0, path.find_first_of("?#"));
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace Engine
