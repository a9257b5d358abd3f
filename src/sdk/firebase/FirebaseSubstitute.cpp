/*
 * Answers Firebase calls locally, following a script that can be changed while it runs. Dependency
 * checks and fetches are journaled, then either held until released or queued as jobs for one
 * worker thread, which completes their tasks. Token and push messages take another path: Pump, run
 * by the frame hooks, hands out the token once the dependency check has found the app available,
 * and looks for message files in a folder. mutex_ guards the script, the job queue and the held
 * calls, while handlersMutex_ guards the handlers and topics. Neither is held while jobs or
 * handlers run, so these may call back in.
 */
#include "sdk/firebase/FirebaseSubstitute.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameHooks.h"
#include "engine/platform/File.h"
#include "engine/platform/HttpDownload.h"
#include "engine/platform/JsonUtility.h"
#include "sdk/firebase/RemoteConfigReader.h"

namespace fs = std::filesystem;

namespace Firebase {

std::atomic<FirebaseSubstitute*> FirebaseSubstitute::current_{nullptr};

namespace detail {
// Throws when called off the main thread while no substitute exists, since Current cannot make one
// there.
void RunOnWorker(std::function<void()> work) {
    FirebaseSubstitute::Current().RunOnWorker(std::move(work));
}
}  // namespace detail

namespace {

// PollMessageFolder spells this limit out as 65536 in its error text; change both together.
constexpr std::size_t kMaxMessageBytes = 64 * 1024;
constexpr double kMessagePollSeconds = 0.5;
const char* const kTokenFileName = "firebase-messaging-token";

// A source as it may be logged: no user name, password or query (they may carry credentials).
std::string LoggableSource(std::string source) {
    // The query goes first, so an "@" or "/" inside it cannot mislead the search for the host
    // below.
    if (auto query = source.find_first_of("?#"); query != std::string::npos) source.erase(query);
    if (auto scheme = source.find("://"); scheme != std::string::npos) {
        auto hostStart = scheme + 3;
        auto at = source.find('@', hostStart);
        auto slash = source.find('/', hostStart);
        // An "@" counts as the end of a user name only before the first slash; a later one belongs
        // to the path. After the scheme, "u:p@host/a" becomes "host/a", while "host/a@b" stays as
        // it is.
        if (at != std::string::npos && (slash == std::string::npos || at < slash))
            source.erase(hostStart, at + 1 - hostStart);
    }
    return source;
}

bool IsHttp(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

std::string ReadFile(std::string path) {
    // Removes just the 7 characters of the prefix, so the third slash of an absolute file URL
    // stays as the root of the path.
    if (path.starts_with("file://")) path.erase(0, 7);
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (error) throw std::runtime_error(error.message());
    // Checked ahead of reading so that an oversized file gets its own message; the read is limited
    // as well, because the file may grow in between.
    if (size > RemoteConfig::RemoteConfigReader::kMaxBytes)
        throw RemoteConfig::RemoteConfigFormatError("larger than 1048576 bytes");
    std::vector<std::uint8_t> bytes;
    if (auto failed = Engine::File::ReadAllBytes(path, bytes, RemoteConfig::RemoteConfigReader::kMaxBytes))
        throw std::runtime_error(failed.message());
    return std::string(bytes.begin(), bytes.end());
}

std::string Text(const nlohmann::json& value, const char* field) {
    if (!value.is_string()) throw std::runtime_error(std::string("\"") + field + "\" is not a string");
    return value.get<std::string>();
}

// A dropped message file: {"from", "notification": {"title", "body"}, "link", "data": {key: text}}.
Messaging::FirebaseMessage ParseMessage(const std::string& text) {
    nlohmann::json document;
    try {
        // A nesting error keeps its own text, while other parse errors are reduced to "not JSON".
        document = Engine::JsonUtility::Parse(text);
    } catch (const Engine::JsonDepthException&) {
        throw;
    } catch (const Engine::JsonException&) {
        throw std::runtime_error("not JSON");
    }
    if (!document.is_object()) throw std::runtime_error("not a JSON object");
    // Absent fields keep their defaults, so a message without "notification" has none at all
    // rather than an empty one. A present field of the wrong type rejects the whole message.
    Messaging::FirebaseMessage message;
    if (auto from = document.find("from"); from != document.end()) message.From = Text(*from, "from");
    if (auto link = document.find("link"); link != document.end()) message.Link = Text(*link, "link");
    if (auto note = document.find("notification"); note != document.end()) {
        if (!note->is_object()) throw std::runtime_error("\"notification\" is not an object");
        Messaging::FirebaseNotification notification;
        if (auto title = note->find("title"); title != note->end())
            notification.Title = Text(*title, "title");
        if (auto body = note->find("body"); body != note->end()) notification.Body = Text(*body, "body");
        message.Notification = notification;
    }
    if (auto data = document.find("data"); data != document.end()) {
        if (!data->is_object()) throw std::runtime_error("\"data\" is not an object");
        // Values that are not strings are kept as their JSON text: 5 becomes "5", true becomes
        // "true", and a nested object its compact form.
        for (const auto& [key, value] : data->items())
            message.Data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return message;
}

}  // namespace

FirebaseSubstitute::FirebaseSubstitute() {
    dataFolder_ = Engine::Application::persistentDataPath();
    current_ = this;
    Engine::Runtime::Current().System<Engine::FrameHooks>().Add([this] { Pump(); });
}

FirebaseSubstitute::~FirebaseSubstitute() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;  // what is queued still runs; nothing new is taken
    }
    // The worker may be asleep on an empty queue; without this wake-up the join would wait
    // forever. current_ is cleared only after the join, so the last jobs can still reach
    // Current().
    workQueued_.notify_all();
    if (worker_.joinable()) worker_.join();
    current_ = nullptr;
}

FirebaseSubstitute& FirebaseSubstitute::Current() {
    // Any thread may use an existing substitute, but the first call has to come from the main
    // thread.
    if (auto* substitute = current_.load()) return *substitute;
    if (!Engine::Runtime::Current().IsMainThread())
        throw std::logic_error("The Firebase substitute is made on the main thread");
    return Engine::Runtime::Current().Service<FirebaseSubstitute>();
}

FirebaseSubstitute::Script FirebaseSubstitute::script() const {
    // Callers get a copy, so a call under way keeps its settings even if Configure changes them
    // meanwhile.
    std::lock_guard lock(mutex_);
    return script_;
}

void FirebaseSubstitute::Configure(const std::function<void(Script&)>& change) {
    std::lock_guard lock(mutex_);
    // Runs with mutex_ held, so `change` must not call script(), RunOnWorker or anything else that
    // locks it.
    change(script_);
}

void FirebaseSubstitute::RunOnWorker(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    // During shutdown the job is dropped, and a task it was to complete stays unanswered.
    if (stopping_) return;
    work_.push_back(std::move(work));
    ++unfinishedWork_;
    // The thread starts with the first job and is the only one, so jobs run one at a time in the
    // order they were queued.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    workQueued_.notify_one();
}

void FirebaseSubstitute::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        workQueued_.wait(lock, [this] { return !work_.empty() || stopping_; });
        // An empty queue after the wait means stopping_ is set; while jobs are left, the loop goes
        // on to run them.
        if (work_.empty()) return;
        auto work = std::move(work_.front());
        work_.pop_front();
        // Unlocked so that a job can read the script or queue more work. Jobs have to catch their
        // own exceptions, because one that escaped from this thread would end the process.
        lock.unlock();
        work();
        work = nullptr;  // what it holds goes before the work counts as done
        lock.lock();
        // The count covers the running job as well as the queued ones, so zero means that nothing
        // is left to run.
        if (--unfinishedWork_ == 0) workersIdle_.notify_all();
    }
}

bool FirebaseSubstitute::WaitForWorkers(double seconds) {
    std::unique_lock lock(mutex_);
    // False when the time runs out first. A job must not wait here: it counts as unfinished
    // itself, so the wait could only time out.
    return workersIdle_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return unfinishedWork_ == 0; });
}

std::chrono::system_clock::time_point FirebaseSubstitute::Now(const Script& script) const {
    return script.now ? script.now() : std::chrono::system_clock::now();
}

// ---- App ----

Task<DependencyStatus> FirebaseSubstitute::StartDependencyCheck() {
    journal.Record("App.CheckAndFixDependenciesAsync");
    Task<DependencyStatus> task;
    Script now = script();
    if (now.holdDependencyCheck) {
        std::lock_guard lock(mutex_);
        // One check can be held at a time; a second held one takes its place.
        heldCheck_ = task;
    } else {
        AnswerDependencyCheck(task, now);
    }
    return task;
}

bool FirebaseSubstitute::ReleaseDependencyCheck() {
    std::optional<Task<DependencyStatus>> held;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but answered after it, because script() and RunOnWorker lock
        // mutex_ themselves. The answer follows the script as it is at release, not as it was at
        // the call.
        held.swap(heldCheck_);
    }
    if (!held) return false;
    AnswerDependencyCheck(*held, script());
    return true;
}

void FirebaseSubstitute::AnswerDependencyCheck(Task<DependencyStatus> task, Script script) {
    RunOnWorker([this, task, status = script.dependencyStatus]() mutable {
        // Set before the task completes, so whoever reacts to the result finds the app ready. Pump
        // waits for this flag before it hands out the token.
        if (status == DependencyStatus::Available) appReady_ = true;
        task.SetResult(status);
    });
}

// ---- Remote Config ----

Task<> FirebaseSubstitute::StartFetch(std::chrono::duration<double> cacheExpiration) {
    journal.Record("RemoteConfig.FetchAsync " + Sdk::NumberText(cacheExpiration.count()) + "s");
    Task<> task;
    Script now = script();
    if (now.holdFetch) {
        std::lock_guard lock(mutex_);
        // The expiration is kept with the task, since the freshness check happens only when the
        // fetch is answered.
        heldFetch_ = HeldFetch{task, cacheExpiration};
    } else {
        AnswerFetch(task, now, cacheExpiration);
    }
    return task;
}

bool FirebaseSubstitute::ReleaseFetch() {
    std::optional<HeldFetch> held;
    {
        std::lock_guard lock(mutex_);
        held.swap(heldFetch_);
    }
    if (!held) return false;
    AnswerFetch(held->task, script(), held->cacheExpiration);
    return true;
}

void FirebaseSubstitute::AnswerFetch(Task<> task, Script script,
                                     std::chrono::duration<double> cacheExpiration) {
    RunOnWorker([this, task, script, cacheExpiration]() mutable {
        // Read once, when the job runs, so the throttle end, the freshness check and the fetch
        // time share one clock reading.
        auto now = Now(script);
        // Scripted outcomes come before the freshness check, so they take effect even while fresh
        // values are held. Faulted makes the task itself fail; Failed, Throttled and Pending
        // complete it normally and show only in the stored fetch state. Canceled leaves that state
        // alone.
        switch (script.fetchOutcome) {
            case FetchOutcome::Faulted:
                remoteConfig.StoreFailure(RemoteConfig::FetchFailureReason::Error);
                task.SetFaulted("The fetch failed (scripted)");
                return;
            case FetchOutcome::Canceled:
                task.SetCanceled();
                return;
            case FetchOutcome::Throttled:
                // With throttleSeconds at 30, a fetch answered at 12:00:00 is recorded as
                // throttled until 12:00:30.
                remoteConfig.StoreFailure(
                    RemoteConfig::FetchFailureReason::Throttled,
                    now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(script.throttleSeconds)));
                task.SetResult({});
                return;
            case FetchOutcome::Failed:
                remoteConfig.StoreFailure(RemoteConfig::FetchFailureReason::Error);
                task.SetResult({});
                return;
            case FetchOutcome::Pending:
                remoteConfig.StorePending();
                task.SetResult({});
                return;
            case FetchOutcome::FromSource:
                break;
        }
        if (remoteConfig.FetchedWithin(cacheExpiration, now)) {
            task.SetResult({});  // the values fetched before are still fresh
            return;
        }
        try {
            // Values are stored only after the whole source has been read and parsed, so a source
            // that fails at either step stores none. The task completes after the store, so its
            // followers can activate at once.
            remoteConfig.StoreFetched(RemoteConfig::RemoteConfigReader::Read(ReadSource(script)), now);
            task.SetResult({});
        } catch (const std::exception& e) {
            // This text reaches both the log and the task's error, so the source goes through
            // LoggableSource first.
            std::string why =
                "Firebase Remote Config: cannot use " +
                (script.remoteConfigSource.empty() ? std::string("remote-config.json (none configured)")
                                                   : LoggableSource(script.remoteConfigSource)) +
                ": " + e.what();
            Engine::Debug::LogWarning(why);
            remoteConfig.StoreFailure(RemoteConfig::FetchFailureReason::Error);
            task.SetFaulted(why);
        }
    });
}

std::string FirebaseSubstitute::ReadSource(const Script& script) {
    if (script.remoteConfigSource.empty()) throw std::runtime_error("no source");
    if (IsHttp(script.remoteConfigSource)) {
        try {
            // Blocks the worker, so jobs queued behind it wait until the download ends or times
            // out.
            return Engine::HttpGetOnWorker(script.remoteConfigSource, script.connectTimeoutSeconds,
                                           script.fetchTimeoutSeconds,
                                           RemoteConfig::RemoteConfigReader::kMaxBytes, stopping_);
        } catch (const Engine::HttpBodyTooLarge&) {
            // Turned into the error ReadFile gives for an oversized file, so both kinds of source
            // report it alike.
            throw RemoteConfig::RemoteConfigFormatError("larger than 1048576 bytes");
        }
    }
    return ReadFile(script.remoteConfigSource);
}

// ---- Messaging ----

Task<> FirebaseSubstitute::Subscribe(const std::string& topic) {
    journal.Record("Messaging.SubscribeAsync " + topic);
    {
        std::lock_guard lock(handlersMutex_);
        if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(topic);
    }
    Task<> task;
    // Completed before it is returned, without the worker.
    task.SetResult({});
    return task;
}

Messaging::FirebaseMessaging::HandlerId FirebaseSubstitute::AddMessageHandler(
    Messaging::FirebaseMessaging::MessageHandler handler) {
    std::lock_guard lock(handlersMutex_);
    // Both handler lists draw on one counter, so an id names a handler in one list only, and
    // RemoveHandler can search both without knowing the kind.
    messageHandlers_.emplace_back(++lastHandlerId_, std::move(handler));
    return lastHandlerId_;
}

Messaging::FirebaseMessaging::HandlerId FirebaseSubstitute::AddTokenHandler(
    Messaging::FirebaseMessaging::TokenHandler handler) {
    std::lock_guard lock(handlersMutex_);
    tokenHandlers_.emplace_back(++lastHandlerId_, std::move(handler));
    return lastHandlerId_;
}

void FirebaseSubstitute::RemoveHandler(Messaging::FirebaseMessaging::HandlerId id) {
    std::lock_guard lock(handlersMutex_);
    std::erase_if(messageHandlers_, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(tokenHandlers_, [id](const auto& entry) { return entry.first == id; });
}

void FirebaseSubstitute::DeliverMessage(const Messaging::FirebaseMessage& message) {
    journal.Record("Messaging.MessageReceived");
    decltype(messageHandlers_) handlers;
    {
        std::lock_guard lock(handlersMutex_);
        // Handlers run from a copy with the lock released, so they may add or remove handlers. One
        // removed during a delivery can still get this message; one added waits for the next.
        handlers = messageHandlers_;
    }
    Messaging::MessageReceivedEventArgs args{message};
    for (auto& entry : handlers) Engine::SafeCall([&] { entry.second(this, args); }, "A message handler");
}

std::string FirebaseSubstitute::registrationToken() {
    fs::path file = fs::path(dataFolder_) / kTokenFileName;
    std::vector<std::uint8_t> bytes;
    std::string token;
    if (!Engine::File::ReadAllBytes(file.string(), bytes, Engine::FileLimits::kSmallText)) {
        token.assign(bytes.begin(), bytes.end());
        // Cuts at the first whitespace, such as the newline written below. With none,
        // find_first_of gives npos, which min turns into the size, and nothing is erased.
        token.erase(std::min(token.find_first_of(" \t\r\n"), token.size()));
        // Only the length is checked; a token of any other length is replaced by a new one.
        if (token.size() == 64) return token;
    }
    std::random_device device;
    static const char* const kHex = "0123456789abcdef";
    token.clear();
    for (int i = 0; i < 64; ++i) token += kHex[device() % 16];
    // A credential of this install: readable by its user only.
    if (auto failed = Engine::File::WriteAtomically(file.string(), token + "\n", 0600))
        Engine::Debug::LogWarning("Firebase Messaging: cannot keep the registration token: " +
                                  failed.message());
    return token;
}

void FirebaseSubstitute::DeliverToken() {
    // The journal gets a mask in place of the token.
    journal.Record("Messaging.TokenReceived ***");
    decltype(tokenHandlers_) handlers;
    {
        std::lock_guard lock(handlersMutex_);
        handlers = tokenHandlers_;
    }
    Messaging::TokenReceivedEventArgs args{registrationToken()};
    for (auto& entry : handlers) Engine::SafeCall([&] { entry.second(this, args); }, "A token handler");
}

void FirebaseSubstitute::PollMessageFolder() {
    std::string folderName = script().messageFolder;
    fs::path folder = folderName.empty() ? fs::path(dataFolder_) / "firebase-messages" : fs::path(folderName);
    std::error_code error;
    // A missing folder simply means no messages, so it is passed over without a warning.
    if (!fs::is_directory(folder, error)) return;
    // The names are collected before any file is handled, because the loop below removes and
    // renames files in the same folder.
    std::vector<fs::path> dropped;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".json")
            dropped.push_back(entry.path());
    // Delivery follows the order of the names as text, so "10.json" comes before "2.json".
    std::sort(dropped.begin(), dropped.end());
    for (const auto& file : dropped) {
        try {
            if (fs::file_size(file) > kMaxMessageBytes) throw std::runtime_error("larger than 65536 bytes");
            std::vector<std::uint8_t> bytes;
            if (auto failed = Engine::File::ReadAllBytes(file.string(), bytes, kMaxMessageBytes))
                throw std::runtime_error(failed.message());
            auto message = ParseMessage(std::string(bytes.begin(), bytes.end()));
            // Removed before delivery, so a poll started from within a handler does not find the
            // same message again.
            fs::remove(file, error);
            DeliverMessage(message);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("Firebase Messaging: dropped message " + file.filename().string() +
                                    " is not a message (" + e.what() + "); moved aside as .rejected");
            // "a.json" becomes "a.json.rejected", whose extension is no longer ".json", so later
            // polls pass it by.
            fs::rename(file, fs::path(file).concat(".rejected"), error);
        }
    }
}

void FirebaseSubstitute::Pump() {
    if (appReady_ && tokenRegistrationOnInit && !tokenDelivered_) {
        // Set before delivery, so Pump hands the token out once; a handler added afterwards is not
        // called for it.
        tokenDelivered_ = true;
        DeliverToken();
    }
    double now = Engine::Runtime::Current().realtimeSinceStartup();
    if (now < nextPoll_) return;
    // Counted from now, not from the missed deadline, so a long stall is followed by one poll
    // rather than a burst: a poll at 10.2 seconds sets the next for 10.7.
    nextPoll_ = now + kMessagePollSeconds;
    PollMessageFolder();
}

}  // namespace Firebase
