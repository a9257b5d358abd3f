#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetBundle.h"
#include "engine/render/Texture2D.h"

namespace Engine {

struct WebTransfer;
class HttpDownload;

// One request for the data at a URL: "http://" and "https://" addresses are downloaded by the build's
// HTTP back-end (platform/HttpDownload.h: curl on a worker thread, or the browser's fetch); "file://"
// URLs, absolute paths and paths relative to the packaged data folder are read at once. Made, read,
// aborted and destroyed on the main thread; the download only fills the shared state that the main
// thread reads once the request is done. Destroying a request, or the runtime it was made in, aborts
// its download and waits until the back-end has let go of it.
class WebRequest {
public:
    // What a download may take before it fails; each failure is the request's error text. Set for the
    // current runtime's requests with SetLimits; a request keeps the limits it started with.
    struct Limits {
        // The largest body kept (a larger one fails, announced or chunked); 0: no cap.
        std::uint64_t maxBodyBytes = std::uint64_t{256} << 20;
        // The longest a whole download may take, connection included; 0: no limit.
        double timeoutSeconds = 600.0;
        // Fails a download slower than `lowSpeedBytesPerSecond` for `lowSpeedSeconds` (a silent server).
        long lowSpeedBytesPerSecond = 1;
        double lowSpeedSeconds = 30.0;
    };
    static void SetLimits(const Limits& limits);
    static Limits limits();

    static std::shared_ptr<WebRequest> Get(std::string url);
    explicit WebRequest(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const;
    // Bytes received / Content-Length, 1 once done. For a body of unknown length (chunked), an estimate
    // that grows with every byte received and stays below 1: received / (received + 1 MiB).
    float progress() const;
    // Empty while not done and when the request succeeded; else why it failed ("HTTP/1.1 404 Not Found",
    // "Request aborted", "Cannot read /path: No such file or directory"...).
    std::string error() const;
    // The HTTP status (0 for files and failed connections); valid once done.
    long responseCode() const;
    std::uint64_t downloadedBytes() const;

    // The data, once done (empty before). Kept when the request failed with an HTTP status.
    const std::vector<std::uint8_t>& bytes() const;
    std::string text() const;
    // The data decoded (once, then shared): a PNG or JPEG as a texture, a WAV or OGG file as a clip,
    // anything as a bundle named after the URL's last piece. Empty while not done, after an error,
    // or when the data is not of that kind (a warning names the URL).
    std::shared_ptr<Texture2D> texture();
    std::shared_ptr<AudioClip> GetAudioClip();
    std::shared_ptr<AssetBundle> assetBundle();
    // Whether the data was already decoded as that kind (without decoding it now).
    bool holdsTexture() const { return texture_ != nullptr; }
    bool holdsAudioClip() const { return clip_ != nullptr; }
    bool holdsAssetBundle() const { return bundle_ != nullptr; }

    // Blocks until done, or until `timeoutSeconds` pass when it is not negative; true when done. A
    // download the browser answers between frames (the web build) is not waited for: false at once
    // while it runs.
    bool Wait(double timeoutSeconds = -1.0);
    // Stops the download; the request is then done with the error "Request aborted".
    void Abort();
    // Aborts and releases the data and everything decoded from it; nothing is decoded afterwards.
    void Dispose();

private:
    struct Registry;

    void Start();
    void ReadLocal(const std::string& path);
    // Done without an error and not disposed: there is data to decode.
    bool HasData() const;
    std::string LastPieceOfUrl() const;

    std::string url_;
    std::shared_ptr<WebTransfer> transfer_;
    std::unique_ptr<HttpDownload> download_;
    Registry* registry_ = nullptr;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AssetBundle> bundle_;
    bool disposed_ = false;
    bool textureTried_ = false;
    bool clipTried_ = false;
};

}  // namespace Engine
