#pragma once
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "utils/SingletonMono.h"

namespace Quorvale::Utils {

enum class MessageBusType : std::int32_t {
    NONE = 0,
    XPChanged = 1,
    DiamondChanged = 2,
    UserLevelChanged = 3,
    SongBought = 4,
    UserInfoUpdated = 5,
    LanguageChanged = 6,
    ComebackFromPushWithExtraData = 7,
    ShowHideTransition = 8,
    ShowHideLoadingIcon = 9,
    ProgressLoading = 10,
    LoadingContentFileFinish = 11,
    IOSSelectMusicSongSuccess = 12,
    IOSSelectMusicSongFailed = 13,
};

struct Message {
    MessageBusType messageType = MessageBusType::NONE;
    std::any data;

    Message() = default;
    explicit Message(MessageBusType type) : messageType(type) {}
    Message(MessageBusType type, std::any value) : messageType(type), data(std::move(value)) {}
};

// A subscribed handler. Copies are the same handler: keep one to unsubscribe it later.
class MessageHandler {
public:
    MessageHandler() = default;
    MessageHandler(std::function<void(const Message&)> fn)
        : fn_(fn ? std::make_shared<std::function<void(const Message&)>>(std::move(fn)) : nullptr) {}

    explicit operator bool() const { return fn_ && *fn_; }
    void operator()(const Message& message) const { (*fn_)(message); }
    friend bool operator==(const MessageHandler& a, const MessageHandler& b) { return a.fn_ == b.fn_; }

private:
    std::shared_ptr<std::function<void(const Message&)>> fn_;
};

// Publish and subscribe by message type: delivered at once, or queued and delivered from the frame
// loop within a per-frame time budget.
class MessageBus : public SingletonMono<MessageBus> {
public:
    std::map<MessageBusType, std::vector<MessageHandler>> listeners;
    std::deque<Message> normalMSGs;
    float lastBreakTime = 0.0f;
    float MAX_FRAME_TIME = 1.0f / 60.0f;
    bool isInit = false;

    // Drops whatever was queued before and starts queued delivery.
    void Initialize();
    void Subscribe(MessageBusType type, const MessageHandler& handler);
    void Unsubscribe(MessageBusType type, const MessageHandler& handler);
    void SendMessage(const Message& message, bool immidiately);
    void DispatchMessage(const Message& message);

    static void AnnouceHighPriorityMessage(const Message& message);
    static void Annouce(const Message& message);

    void Start() override { Initialize(); }
    void Update() override;
};

}  // namespace Quorvale::Utils
