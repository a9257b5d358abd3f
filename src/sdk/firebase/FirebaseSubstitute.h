#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "sdk/common/CallJournal.h"
#include "sdk/common/EventLog.h"
#include "sdk/firebase/DependencyStatus.h"
#include "sdk/firebase/FirebaseMessaging.h"
#include "sdk/firebase/FirebaseRemoteConfig.h"
#include "sdk/firebase/Task.h"

namespace Firebase {

// The local Firebase of one runtime: what the SDK calls do here, the script tests give them, and the
// journal of every call. The dependency check and fetches complete off the main thread, as on a phone,
// on one worker that takes the work in the order it was handed over (so the dependency check's results
// reach the main thread before those of the fetch it started); messages and the registration token are
// raised on the main thread.
class FirebaseSubstitute {
public:
    enum class FetchOutcome {
        FromSource,  // read the configured file or URL
        Faulted,     // the task faults
        Canceled,    // the task is cancelled
        Throttled,   // completes; the last fetch failed as throttled
        Failed,      // completes; the last fetch failed for an unknown reason
        Pending,     // completes; the last fetch is still pending
    };

    struct Script {
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        // Held calls do not answer until released (a check or fetch that never completes, or answers late).
        bool holdDependencyCheck = false;
        bool holdFetch = false;
        FetchOutcome fetchOutcome = FetchOutcome::FromSource;
        double throttleSeconds = 3600.0;
        bool analyticsThrows = false;
        // `remote-config.json` as a path, a file:// URL or an http(s) URL; empty: none is configured.
        std::string remoteConfigSource;
        double connectTimeoutSeconds = 5.0;
        double fetchTimeoutSeconds = 15.0;
        // Push messages dropped here as *.json files are delivered; empty: <data>/firebase-messages.
        std::string messageFolder;
        // The date-time of fetches and throttling; empty: the system clock.
        std::function<std::chrono::system_clock::time_point()> now;
    };

    FirebaseSubstitute();
    ~FirebaseSubstitute();

    // The substitute of the current runtime; from a worker thread only once the main thread made it.
    static FirebaseSubstitute& Current();

    Script script() const;
    void Configure(const std::function<void(Script&)>& change);
    // Answers a held call with the script as it is now; false when none is held.
    bool ReleaseDependencyCheck();
    bool ReleaseFetch();

    // Raises MessageReceived now, as a message arriving would.
    void DeliverMessage(const Messaging::FirebaseMessage& message);
    // The registration token, made once per install and kept in the persistent data folder.
    std::string registrationToken();
    // Waits (wall time) until no worker is running, held calls aside; false when some still run after
    // `seconds`. The headless host waits after each frame, so that results come back deterministically.
    bool WaitForWorkers(double seconds);
    // Once a frame: polls the drop folder and delivers the token once the app is ready.
    void Pump();

    Sdk::CallJournal journal;
    std::atomic<bool> analyticsCollectionEnabled{false};
    RemoteConfig::FirebaseRemoteConfig remoteConfig;

    // The SDK calls' side.
    Task<DependencyStatus> StartDependencyCheck();
    Task<> StartFetch(std::chrono::duration<double> cacheExpiration);
    // Queues `work` for the worker, which runs each piece to its end before the next.
    void RunOnWorker(std::function<void()> work);
    Task<> Subscribe(const std::string& topic);
    std::atomic<bool> tokenRegistrationOnInit{false};
    Messaging::FirebaseMessaging::HandlerId AddMessageHandler(
        Messaging::FirebaseMessaging::MessageHandler handler);
    Messaging::FirebaseMessaging::HandlerId AddTokenHandler(
        Messaging::FirebaseMessaging::TokenHandler handler);
    void RemoveHandler(Messaging::FirebaseMessaging::HandlerId id);

private:
    std::chrono::system_clock::time_point Now(const Script& script) const;
    void AnswerDependencyCheck(Task<DependencyStatus> task, Script script);
    void AnswerFetch(Task<> task, Script script, std::chrono::duration<double> cacheExpiration);
    std::string ReadSource(const Script& script);
    void PollMessageFolder();
    void Work();
    void DeliverToken();

    mutable std::mutex mutex_;
    Script script_;
    std::optional<Task<DependencyStatus>> heldCheck_;
    struct HeldFetch {
        Task<> task;
        std::chrono::duration<double> cacheExpiration;
    };
    std::optional<HeldFetch> heldFetch_;
    std::thread worker_;
    std::deque<std::function<void()>> work_;  // guarded by mutex_
    int unfinishedWork_ = 0;                  // queued or running; guarded by mutex_
    std::condition_variable workQueued_;
    std::condition_variable workersIdle_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> appReady_{false};

    std::mutex handlersMutex_;
    std::vector<
        std::pair<Messaging::FirebaseMessaging::HandlerId, Messaging::FirebaseMessaging::MessageHandler>>
        messageHandlers_;
    std::vector<
        std::pair<Messaging::FirebaseMessaging::HandlerId, Messaging::FirebaseMessaging::TokenHandler>>
        tokenHandlers_;
    Messaging::FirebaseMessaging::HandlerId lastHandlerId_ = 0;
    std::vector<std::string> topics_;

    std::string dataFolder_;  // the persistent data folder, read once on the main thread
    bool tokenDelivered_ = false;
    double nextPoll_ = 0.0;

    static std::atomic<FirebaseSubstitute*> current_;
};

}  // namespace Firebase
