#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/WebRequest.h"
#include "utils/SingletonMono.h"

namespace Engine {
class WebRequest;
}  // namespace Engine

namespace Quorvale::Utils {

// A download handle: empty when a download failed.
using WWW = std::shared_ptr<Engine::WebRequest>;

// Runs downloads as routines with their own stall detection and retries. Kept across scene loads and
// present once (its object carries a GlobalData).
class DownloadFileUtil : public SingletonMono<DownloadFileUtil> {
public:
    using ResultCallback = std::function<void(WWW)>;
    using ProcessCallback = std::function<void(float)>;

    void Start() override;

    // Downloads `url`, calling `resultCallback` with the finished download or, after every attempt
    // failed, with an empty handle. `secondTimeout` counts tenths: a download that shows no progress for
    // more than 10 × secondTimeout checks (one a frame) fails the attempt. With `isCacheWWW` the finished
    // download is kept for later requests of the same URL.
    void OnDownloadFile(const std::string& url, ResultCallback resultCallback,
                        ProcessCallback processCallback, float secondTimeout, bool isCacheWWW, int maxRetry,
                        float wait);
    void RetryAttempDownloadFile(const std::string& url, ResultCallback resultCallback,
                                 ProcessCallback processCallback, float secondTimeout, bool isCacheWWW,
                                 int maxRetry, int retryCount);

private:
    Engine::Routine DownloadRoutine(std::string url, ResultCallback resultCallback,
                                    ProcessCallback processCallback, float secondTimeout, bool isCacheWWW,
                                    int maxRetry, int retryCount, float wait);
};

}  // namespace Quorvale::Utils
