/*
 * Starts Firebase and passes the game's events, remote settings and push messages through it. Init
 * checks the dependencies asynchronously; once they are available, the enabled features start and
 * a Remote Config fetch begins. Continuations may run on worker threads, so they test a shared
 * lifetime record under its mutex and send results to the main thread through DoOnMainThread. The
 * two static events tell listeners how the check and the fetch ended. Messaging handlers follow
 * the component's enable and disable calls instead.
 */
#include "services/FirebaseManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/LogType.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Event.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseRemoteConfig.h"
#include "services/Development.h"
#include "services/startup/GameInitialManager.h"
#include "utils/DoOnMainThread.h"

using Engine::Debug;
using Engine::LogType;
using namespace Firebase;
using Firebase::RemoteConfig::FirebaseRemoteConfig;

// Both events are static, so they belong to no single manager, and a queued task can raise them
// after the manager that queued it is gone.
Engine::UI::Event<bool> FirebaseManager::onCheckFirebaseDependencyFinish;
Engine::UI::Event<bool> FirebaseManager::onRemoteConfigFetchComplete;

namespace {

// Being static, the events would carry their listeners into the next runtime. This initializer
// registers the clean-up once, when the program loads.
const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] {
        FirebaseManager::onCheckFirebaseDependencyFinish.RemoveAllListeners();
        FirebaseManager::onRemoteConfigFetchComplete.RemoveAllListeners();
    });
    return true;
}();

// Start-up's rule for its own lines: on when no settings were read, else as the settings say. The
// search finds start-up without making one where there is none.
bool StartupLogAllowed() {
    auto* start = Engine::FindObjectOfType<GameInitialManager>();
    return !start || start->IsCanShowLog();
}

}  // namespace

// Only spaces and dashes change: "level-up now" becomes "level_up_now". Other characters pass as
// they are.
std::string FirebaseManager::FirebaseName(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

void FirebaseManager::QueueOnMainThread(std::function<void()> task) {
    using Quorvale::Utils::DoOnMainThread;
    using Quorvale::Utils::SingletonMono;
    // Init made the queue; gone, the runtime is ending, and a worker must not make a new one.
    if (!SingletonMono<DoOnMainThread>::IsInstanceValid()) return;
    SingletonMono<DoOnMainThread>::Instance().QueueOnMainThread(std::move(task));
}

// ---- Start ----

void FirebaseManager::Init() {
    // The continuations hand their results over through the main-thread queue, which must exist before
    // a worker looks for it (start-up made it already; this keeps a lone manager safe too).
    Quorvale::Utils::SingletonMono<Quorvale::Utils::DoOnMainThread>::Instance().Initial();
    // The lambda holds its own copy of `lifetime_`, so the mutex and flag outlast the manager.
    // `this` may be used only after `alive` is seen true, and with the lock held, because
    // OnDestroy clears the flag under the same mutex.
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWith(
        [this, lifetime = lifetime_](Task<DependencyStatus> task) {
            std::lock_guard lock(lifetime->mutex);
            if (lifetime->alive) OnDependencyChecked(task.Result());
        });
}

// Runs inside the continuation with the lifetime mutex held, so OnDestroy waits until it returns.
// With any status but Available no feature starts and the dependency event is not raised.
void FirebaseManager::OnDependencyChecked(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        Debug::LogError("Could not resolve all Firebase dependencies: " + std::string(ToString(status)));
        return;
    }
    Debug::Log("Quorvale InitializeFirebase");
    if (enableFirebaseAnalytic) {
        Analytics::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
        // Set after collection is switched on, so a reader that sees true finds analytics already
        // enabled.
        isFirebaseAnalyticInitSuccess = true;
    }
    if (enableFirebaseCloudMessage) {
        Messaging::FirebaseMessaging::SubscribeAsync(topic);
        Development::Log("Firebase Messaging Initialized", LogType::Log);
    }
    if (enableFirebaseRemoteConfig) {
        auto& config = FirebaseRemoteConfig::DefaultInstance();
        // The current settings are read first so that only the developer-mode field changes.
        auto settings = config.GetConfigSettings();
        settings.IsDeveloperMode = true;
        config.SetConfigSettingsAsync(settings);
        // This only starts the fetch; its result arrives later through OnFetchEnded.
        FetchRemoteDataData(false);
        Development::Log("RemoteConfig configured and ready!", LogType::Log);
    }
    // Listeners are counted when the task runs on the main thread, so one added after queueing but
    // before then is still told.
    QueueOnMainThread([] {
        if (onCheckFirebaseDependencyFinish.listenerCount() > 0) onCheckFirebaseDependencyFinish.Invoke(true);
    });
}

// ---- Remote Config ----

void FirebaseManager::FetchRemoteDataData(bool /*isTest*/) {
    Development::Log("RemoteConfig Fetching data...", LogType::Log);
    // `remoteConfigFetchTimeExpire` counts hours: the ratio of 3600 makes a value of 12 mean
    // 43,200 seconds.
    std::chrono::duration<double, std::ratio<3600>> expiry(static_cast<double>(remoteConfigFetchTimeExpire));
    // Captures the lifetime record but not `this`, since nothing here needs the manager's members.
    FirebaseRemoteConfig::DefaultInstance().FetchAsync(expiry).ContinueWith(
        [lifetime = lifetime_](Task<> task) {
            std::lock_guard lock(lifetime->mutex);
            if (!lifetime->alive) return;
            // A canceled and a faulted task end alike for listeners; only the log line tells them
            // apart.
            bool error = false;
            if (task.IsCanceled()) {
                Debug::Log("RemoteConfig Fetch canceled.");
                error = true;
            } else if (task.IsFaulted()) {
                Debug::Log("RemoteConfig Fetch encountered an error.");
                error = true;
            }
            // Only the flag travels with the task, so it can run even if the manager is destroyed
            // while it waits.
            QueueOnMainThread([error] { OnFetchEnded(error); });
        });
}

// Runs on the main thread, so listeners may touch the scene. They get false when the task was
// canceled or faulted and true otherwise; the status switch below chooses log lines and whether to
// activate.
void FirebaseManager::OnFetchEnded(bool error) {
    using namespace Firebase::RemoteConfig;
    if (error) {
        if (StartupLogAllowed()) Development::Log("Firebase RemoteConfig Fetch Error", LogType::Log);
        onRemoteConfigFetchComplete.Invoke(false);
        return;
    }
    Development::Log(
        "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config "
        "Here",
        LogType::Log);
    auto& config = FirebaseRemoteConfig::DefaultInstance();
    ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Development::Log("RemoteConfig Latest Fetch call still pending.", LogType::Log);
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Development::Log("RemoteConfig Fetch throttled until " + ToString(info.throttledEndTime),
                                 LogType::Log);
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Development::Log("RemoteConfig Fetch failed for unknown reason", LogType::Log);
            break;
        case LastFetchStatus::Success:
            // Fetched values are not served by GetValue until they are activated.
            config.ActivateAsync();
            Development::Log("RemoteConfig Remote data loaded and ready (last fetch time " +
                                 ToString(info.fetchTime) + ").",
                             LogType::Log);
            break;
    }
    onRemoteConfigFetchComplete.Invoke(true);
}

// The value must fit in 32 bits to come through the cast unchanged.
std::int32_t FirebaseManager::GetIntValueRemoteConfig(const std::string& name) const {
    return static_cast<std::int32_t>(FirebaseRemoteConfig::DefaultInstance().GetValue(name).LongValue());
}

// Narrowing to float keeps about seven significant digits.
float FirebaseManager::GetFloatValueRemoteConfig(const std::string& name) const {
    return static_cast<float>(FirebaseRemoteConfig::DefaultInstance().GetValue(name).DoubleValue());
}

std::string FirebaseManager::GetStringValueRemoteConfig(const std::string& name) const {
    return FirebaseRemoteConfig::DefaultInstance().GetValue(name).StringValue();
}

bool FirebaseManager::GetBoolValueRemoteConfig(const std::string& name) const {
    return FirebaseRemoteConfig::DefaultInstance().GetValue(name).BooleanValue();
}

// Lists the key names only, not their values.
void FirebaseManager::DisplayAllKeys() const {
    Development::Log("RemoteConfig Current Keys:", LogType::Log);
    for (const auto& key : FirebaseRemoteConfig::DefaultInstance().Keys())
        Development::Log("Firebase Remotes Key:" + key, LogType::Log);
}

// ---- Analytics ----

void FirebaseManager::LogEvent(const std::string& eventName) {
    // An analytics error is logged and goes no further, so a failed event cannot break the game
    // code that sent it. The name is sent as given; only the overload taking AnalyticEventData
    // cleans it.
    try {
        Analytics::FirebaseAnalytics::LogEvent(eventName);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Firebase LogEvent Exception:") + e.what());
    }
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::vector<Analytics::Parameter>& para) {
    try {
        Analytics::FirebaseAnalytics::LogEvent(eventName, para);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Firebase LogEvent Exception:") + e.what());
    }
}

// Cleans the event name and every key, then converts the values to Firebase parameters in their
// original order. Null and empty data both take the overload without parameters.
void FirebaseManager::LogEvent(const std::string& eventName, const Sdk::AnalyticEventData* para) {
    std::string name = FirebaseName(eventName);
    if (!para || para->empty()) {
        LogEvent(name);
        return;
    }
    std::vector<Analytics::Parameter> parameters;
    for (const auto& [key, value] : *para) {
        // Keys that differ only by a space or dash meet here: "a b" and "a-b" both become "a_b",
        // and both are sent.
        std::string parameterName = FirebaseName(key);
        // Whole numbers and doubles keep their numeric type. A float goes through its text,
        // because widening 0.1f directly would give about 0.10000000149. Whatever remains is sent
        // as text.
        const auto& v = value.storage();
        if (const auto* whole = std::get_if<std::int64_t>(&v))
            parameters.emplace_back(parameterName, *whole);
        else if (std::holds_alternative<float>(v))
            parameters.emplace_back(parameterName, std::stod(value.ToString()));  // 0.1f as 0.1
        else if (const auto* real = std::get_if<double>(&v))
            parameters.emplace_back(parameterName, *real);
        else
            parameters.emplace_back(parameterName, value.ToString());
    }
    LogEvent(name, parameters);
}

// ---- Cloud Messaging ----

void FirebaseManager::OnEnable() {
    using Messaging::FirebaseMessaging;
    FirebaseMessaging::SetTokenRegistrationOnInitEnabled(true);
    // The handlers capture `this`, so they must be removed before the manager goes away. The
    // returned ids are kept for that.
    messageHandler_ = FirebaseMessaging::AddMessageReceived(
        [this](const void* sender, const Messaging::MessageReceivedEventArgs& e) {
            OnMessageReceived(sender, e);
        });
    tokenHandler_ = FirebaseMessaging::AddTokenReceived(
        [this](const void* sender, const Messaging::TokenReceivedEventArgs& e) {
            OnTokenReceived(sender, e);
        });
}

// An id of zero means no handler. Clearing both ids makes a second call harmless, as when
// OnDestroy follows OnDisable.
void FirebaseManager::RemoveMessagingHandlers() {
    using Messaging::FirebaseMessaging;
    if (messageHandler_) FirebaseMessaging::RemoveMessageReceived(messageHandler_);
    if (tokenHandler_) FirebaseMessaging::RemoveTokenReceived(tokenHandler_);
    messageHandler_ = tokenHandler_ = 0;
}

void FirebaseManager::OnDisable() {
    RemoveMessagingHandlers();
}

void FirebaseManager::OnDestroy() {
    if (enableFirebaseCloudMessage) RemoveMessagingHandlers();
    std::lock_guard lock(lifetime_->mutex);  // waits for a continuation that is running
    // Continuations that take the lock after this see false and return without touching the
    // manager.
    lifetime_->alive = false;
}

void FirebaseManager::OnMessageReceived(const void* /*sender*/,
                                        const Messaging::MessageReceivedEventArgs& e) {
    const auto& message = e.Message;
    // The notification part is optional: a message that carries only data skips the title and
    // body.
    if (message.Notification) {
        Debug::Log("title: " + message.Notification->Title);
        Debug::Log("body: " + message.Notification->Body);
    }
    if (!message.From.empty()) Debug::Log("from: " + message.From);
    if (!message.Link.empty()) Debug::Log("link: " + message.Link);
    if (!message.Data.empty()) {
        Debug::Log("data:");
        for (const auto& [key, value] : message.Data) Debug::Log("  " + key + ": " + value);
    }
}

void FirebaseManager::OnTokenReceived(const void* /*sender*/,
                                      const Messaging::TokenReceivedEventArgs& /*token*/) {
    Debug::Log("Firebase Received Registration Token: ");  // the token itself is a credential
}
