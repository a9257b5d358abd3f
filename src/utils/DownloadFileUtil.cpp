/*
 * Fetches a URL in a coroutine that checks the transfer once a frame and starts itself anew,
 * through the retry method, when an attempt fails or stalls. Each attempt first asks
 * ResourceLoaderManager for a kept download and, if caching is wanted, hands it the finished one.
 * The result callback gets either a download without error or, once the retries are used up, an
 * empty handle.
 */
#include "utils/DownloadFileUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/WebRequest.h"
#include "utils/GlobalData.h"
#include "utils/ResourceLoaderManager.h"

namespace Quorvale::Utils {

void DownloadFileUtil::Start() {
    gameObject().AddComponent<GlobalData>();
}

void DownloadFileUtil::OnDownloadFile(const std::string& url, ResultCallback resultCallback,
                                      ProcessCallback processCallback, float secondTimeout, bool isCacheWWW,
                                      int maxRetry, float wait) {
    if (url.empty()) {
        if (resultCallback) resultCallback(nullptr);
        return;
    }
    // Only negative values are replaced. Zero stays zero, and then the first check without
    // progress already ends the attempt, since 10 × 0 < 1.
    if (secondTimeout < 0) secondTimeout = 1;
    StartCoroutine(DownloadRoutine(url, std::move(resultCallback), std::move(processCallback), secondTimeout,
                                   isCacheWWW, maxRetry, 0, wait));
}

// retryCount is the number of retries already made: with maxRetry 3 it runs 0, 1, 2, 3, so there
// are at most four attempts. Retries start without the initial wait.
void DownloadFileUtil::RetryAttempDownloadFile(const std::string& url, ResultCallback resultCallback,
                                               ProcessCallback processCallback, float secondTimeout,
                                               bool isCacheWWW, int maxRetry, int retryCount) {
    if (retryCount < maxRetry) {
        StartCoroutine(DownloadRoutine(url, std::move(resultCallback), std::move(processCallback),
                                       secondTimeout, isCacheWWW, maxRetry, retryCount + 1, 0));
    } else if (resultCallback) {
        resultCallback(nullptr);
    }
}

// The parameters are taken by value because the routine outlives the call that started it; the two
// lambdas below refer to these copies.
Engine::Routine DownloadFileUtil::DownloadRoutine(std::string url, ResultCallback resultCallback,
                                                  ProcessCallback processCallback, float secondTimeout,
                                                  bool isCacheWWW, int maxRetry, int retryCount, float wait) {
    auto progressed = [&](float progress) {
        if (processCallback) processCallback(progress);
    };
    auto retry = [&] {
        RetryAttempDownloadFile(url, resultCallback, processCallback, secondTimeout, isCacheWWW, maxRetry,
                                retryCount);
    };

    if (wait > 0) co_await Engine::WaitForSeconds{wait};
    ResourceLoaderManager& loader = ResourceLoaderManager::Instance();
    if (WWW stored = loader.GetWWW(url)) {
        if (resultCallback) resultCallback(stored);
        progressed(1.0f);
        co_return;
    }

    WWW download = Engine::WebRequest::Get(url);
    // Progress is compared with 0 at first, so the time before the first byte arrives counts
    // towards the stall limit too.
    float cachePercent = 0;
    int unDownLoadStep = 0;
    bool isFailDownload = false;
    int freezeTime = 0;
    while (true) {
        if (download->isDone()) {
            // A download that ended with an error is a failed attempt, even when it ended between two
            // checks: handing it on as a result would report the failure as a success.
            if (isFailDownload || !download->error().empty()) {
                retry();
                co_return;
            }
            if (isCacheWWW) loader.AddWWW(url, download);
            if (resultCallback) resultCallback(download);
            co_return;
        }

        float progress = download->progress();
        if (progress == cachePercent) {
            ++unDownLoadStep;
            // With secondTimeout 5 the limit is 50, so the 51st unchanged check in a row gives up.
            // Any change of progress sets the count back to 0.
            if (10 * secondTimeout < unDownLoadStep) {
                // The stalled transfer is given up; dropping the handle aborts it.
                retry();
                co_return;
            }
            progressed(cachePercent);
            // Every 21st unchanged check adds a pause of 0.05 s, so a stalled transfer is checked
            // less often than once a frame.
            if (++freezeTime > 20) {
                freezeTime = 0;
                co_await Engine::WaitForSeconds{0.05f};
            }
        } else {
            cachePercent = progress;
            unDownLoadStep = 0;
            progressed(progress);
        }
        if (!download->error().empty()) isFailDownload = true;
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quorvale::Utils
