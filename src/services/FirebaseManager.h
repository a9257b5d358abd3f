#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ui/Event.h"
#include "sdk/common/AnalyticValue.h"
#include "sdk/firebase/DependencyStatus.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseMessaging.h"
#include "utils/SingletonMono.h"

// Firebase for the rest of the game: the dependency check, then Analytics collection, Cloud Messaging
// and Remote Config as switched on, one fetch, and the two events that say the check passed and a
// fetch finished. Both events are raised on the main thread.
class FirebaseManager : public Quorvale::Utils::SingletonMono<FirebaseManager> {
public:
    // Set in the scene.
    bool enableFirebaseCloudMessage = false;
    bool enableFirebaseRemoteConfig = false;
    bool enableFirebaseAnalytic = false;
    float remoteConfigFetchTimeExpire = 0.0f;  // hours

    // Written on the worker thread of the dependency check, read on the main thread.
    std::atomic<bool> isFirebaseAnalyticInitSuccess{false};
    std::atomic<Firebase::DependencyStatus> dependencyStatus{Firebase::DependencyStatus::UnavailableOther};
    const std::string topic = "TestTopic";

    static Engine::UI::Event<bool> onCheckFirebaseDependencyFinish;
    static Engine::UI::Event<bool> onRemoteConfigFetchComplete;

    // Starts the dependency check. Called once by start-up.
    void Init();
    bool IsFirebaseAnalyticInitSuccess() const { return isFirebaseAnalyticInitSuccess; }

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::vector<Firebase::Analytics::Parameter>& para);
    // Names get "_" for spaces and "-"; 64-bit integers and floats stay numbers, the rest becomes text.
    // A null or empty map sends the event without parameters.
    void LogEvent(const std::string& eventName, const Sdk::AnalyticEventData* para);

    std::int32_t GetIntValueRemoteConfig(const std::string& name) const;
    float GetFloatValueRemoteConfig(const std::string& name) const;
    std::string GetStringValueRemoteConfig(const std::string& name) const;
    bool GetBoolValueRemoteConfig(const std::string& name) const;

    void FetchRemoteDataData(bool isTest);
    void DisplayAllKeys() const;
    void InitFirebaseProperties() {}

    virtual void OnMessageReceived(const void* sender,
                                   const Firebase::Messaging::MessageReceivedEventArgs& e);
    virtual void OnTokenReceived(const void* sender,
                                 const Firebase::Messaging::TokenReceivedEventArgs& token);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every space and "-" replaced by "_".
    static std::string FirebaseName(std::string name);

private:
    // What the worker-thread continuations share with the component: they run only while it lives,
    // and its destruction waits for one that is running.
    struct Lifetime {
        std::mutex mutex;
        bool alive = true;
    };

    void OnDependencyChecked(Firebase::DependencyStatus status);
    static void OnFetchEnded(bool error);
    static void QueueOnMainThread(std::function<void()> task);
    void RemoveMessagingHandlers();

    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
    Firebase::Messaging::FirebaseMessaging::HandlerId messageHandler_ = 0;
    Firebase::Messaging::FirebaseMessaging::HandlerId tokenHandler_ = 0;
};
