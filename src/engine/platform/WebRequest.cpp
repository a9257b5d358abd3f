/*
 * Fetches the data of one URL or file into a shared WebTransfer and decodes it on demand. The
 * constructor registers the request with the current runtime, copies that runtime's limits and
 * starts at once: HTTP goes to the download back-end, while a local read or an unsupported scheme
 * is finished before the constructor returns. The done flag guards the rest: error, status and
 * body are read only after it is seen set. Decoded objects are cached in the request until
 * Dispose.
 */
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
#include "engine/platform/File.h"
#include "engine/platform/HttpDownload.h"
#include "engine/platform/ImageConversion.h"

namespace Engine {

namespace {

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

// The requests of one runtime, aborted when the runtime ends.
struct WebRequest::Registry {
    std::vector<WebRequest*> live;
    Limits limits;
    // A request can outlive the runtime through its shared_ptr. Its registry pointer is cleared so
    // that its destructor later leaves this destroyed list alone.
    ~Registry() {
        for (WebRequest* request : live) {
            request->registry_ = nullptr;
            request->Abort();
        }
    }
};

void WebRequest::SetLimits(const Limits& limits) {
    Runtime::Current().Service<Registry>().limits = limits;
}

WebRequest::Limits WebRequest::limits() {
    return Runtime::HasCurrent() ? Runtime::Current().Service<Registry>().limits : Limits{};
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(std::move(url));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)), transfer_(std::make_shared<WebTransfer>()) {
    transfer_->url = url_;
    if (Runtime::HasCurrent()) {
        registry_ = &Runtime::Current().Service<Registry>();
        // The list holds plain pointers and owns nothing; the destructor takes the request out
        // again.
        registry_->live.push_back(this);
        // Must come before Start(), which hands the transfer to the back-end or reads the file
        // under these limits.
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
        download_ = HttpDownload::Start(transfer_);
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
        // Without a runtime there is no data folder to look in, so a relative path is used as it
        // stands.
        ReadLocal(url_);
    } else {
        ReadLocal((std::filesystem::path(Application::streamingAssetsPath()) / url_).string());
    }
}

void WebRequest::ReadLocal(const std::string& path) {
    WebTransfer& t = *transfer_;
    // A local file is held to the same cap as a download.
    std::size_t cap = t.limits.maxBodyBytes > 0 ? static_cast<std::size_t>(t.limits.maxBodyBytes) : SIZE_MAX;
    if (auto error = File::ReadAllBytes(path, t.body, cap)) {
        t.error = "Cannot read " + path + ": " + error.message();
        // Bytes read before the failure are dropped, so a failed local read leaves an empty body.
        t.body.clear();
    } else {
        t.received = t.body.size();
        t.expected = t.body.size();
    }
    t.Finish();
}

bool WebRequest::isDone() const {
    // The acquire load orders the reads of error, status and body after the flag; the getters take
    // no lock and rely on it.
    return transfer_->done.load(std::memory_order_acquire);
}

// With no length known, 1 MiB received gives 0.5 and 3 MiB gives 0.75.
float WebRequest::progress() const {
    if (isDone()) return 1.0f;
    auto expected = transfer_->expected.load(std::memory_order_relaxed);
    auto received = static_cast<double>(transfer_->received.load(std::memory_order_relaxed));
    // Without a length the share is unknown, but a caller watching for a stall must see bytes arrive.
    if (expected == 0) return static_cast<float>(received / (received + kUnknownLengthScale));
    // Capped because more bytes than announced may be counted.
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
    // Static, so the reference returned before the end stays valid.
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
        // Set before decoding, so data that is not an image is tried and warned about once. A call
        // made before the data is there leaves the flag unset and can be repeated.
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
    // Needs no flag for a failed try: the pointer itself tells whether the bundle was made.
    if (!bundle_ && HasData()) bundle_ = std::make_shared<AssetBundle>(LastPieceOfUrl(), transfer_->body);
    return bundle_;
}

bool WebRequest::Wait(double timeoutSeconds) {
    // A download answered between frames cannot end while the frame waits for it.
    if (download_ && !download_->EndsWhileWaitedFor() && !isDone()) return false;
    std::unique_lock lock(transfer_->mutex);
    // Tested under the lock before sleeping and after each wake-up, so a request already done
    // returns at once and a spurious wake-up is ignored.
    auto done = [&] { return transfer_->done.load(std::memory_order_acquire); };
    if (timeoutSeconds < 0) {
        transfer_->finished.wait(lock, done);
        return true;
    }
    // A time-out of 0 only polls; the result is the state of the flag when the wait ends.
    return transfer_->finished.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), done);
}

void WebRequest::Abort() {
    transfer_->abort.store(true);
    if (download_) download_->Abort();
}

void WebRequest::Dispose() {
    // Comes first, because the body released below is part of the state the download fills.
    Abort();
    disposed_ = true;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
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
