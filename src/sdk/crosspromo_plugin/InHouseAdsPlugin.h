#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/AndroidJavaClass.h"
#include "sdk/crosspromo_plugin/PromoCatalogue.h"

namespace Sdk {

class PromoView;

// The kinds of promotion the plug-in shows, and the prefix of their event texts.
enum class PromoKind { Interstitial, RewardVideo, Banner };
std::string_view EventPrefix(PromoKind kind);

// Why a promotion could not be shown; the number follows the error text ("videoads_error: 2 ...").
enum class PromoError {
    NotInitialized = 1,
    NoPromotion = 2,
    AlreadyShowing = 3,
    Scripted = 4,
    NoCatalogue = 5
};

// What the plug-in does with the next show of a kind.
struct ShowScript {
    enum class Outcome {
        Interactive,  // the promotion waits for the player: install or close
        Watch,        // plays to its end, then closes
        Close,        // closed as soon as it is shown
        Click,        // clicked (the store page opens), then closed
        Fail,         // reports an error with `errorCode`
        Silent,       // accepts the call and reports nothing
    };
    Outcome outcome = Outcome::Interactive;
    int errorCode = static_cast<int>(PromoError::Scripted);
};

// What the plug-in does when it is initialised.
enum class InitScript { Succeed, Fail, Silent };

// Stands in for the cross-promotion Android plug-in: the class
// "com.quorvale.inhouseads2.InHouseAdsPlugin" with the plug-in's static methods, registered with the
// current runtime's Android bridge. It answers with the plug-in's event texts, sent through the Android
// messenger; it shows apps of a local catalogue with a picture drawn for each, and opens their store
// page (http and https only) when a promotion is clicked. Tests script its answers and read the calls and
// events it recorded.
class InHouseAdsPlugin : public Engine::AndroidClassSubstitute,
                         public std::enable_shared_from_this<InHouseAdsPlugin> {
public:
    static constexpr const char* kClassName = "com.quorvale.inhouseads2.InHouseAdsPlugin";

    struct Options {
        // Where the event texts go.
        std::string receiverName = "InHouseCrossPromotionHelper";
        std::string methodName = "LogEvent";
        // Empty: PromoCatalogue::DefaultPath().
        std::string cataloguePath;
        // Real-time seconds before a reward video has played to its end, and before an interstitial
        // can be closed.
        float rewardVideoSeconds = 5.0f;
        float interstitialSeconds = 3.0f;
    };

    // Makes the plug-in and registers it with the current runtime's bridge, replacing an earlier one.
    static std::shared_ptr<InHouseAdsPlugin> Install(Options options);
    static std::shared_ptr<InHouseAdsPlugin> Install() { return Install(Options{}); }
    // The plug-in registered with the current runtime, or null.
    static std::shared_ptr<InHouseAdsPlugin> Installed();

    explicit InHouseAdsPlugin(Options options);

    // Scripts: the next shows of a kind take the queued scripts in order, then `SetDefaultShow`'s.
    void ScriptNextShow(PromoKind kind, ShowScript script);
    void SetDefaultShow(ShowScript script) { defaultShow_ = script; }
    void ScriptInit(InitScript script) { initScript_ = script; }
    // The method throws `message` as a Java exception would, from its next call on.
    void FailCall(const std::string& method, const std::string& message);

    // The event texts sent, in order.
    const std::vector<std::string>& events() const { return events_; }
    bool activated() const { return activated_; }
    bool initialized() const { return initialized_; }
    // The promotion on screen, if any.
    PromoView* view() const { return view_.get(); }
    const PromoCatalogue& catalogue() const { return catalogue_; }

    // Called by the promotion on screen.
    void Report(PromoKind kind, std::string_view suffix);
    void OpenStore(const PromotedApp& app);
    void ViewClosed() { view_.Reset(); }

private:
    int ActiveEngine(const std::string& text);
    void InitialAds();
    void Show(PromoKind kind);
    void Send(std::string text);
    void Log(const std::string& line) const;
    // Defines a static method of `arity` string arguments; a call with another count, or after FailCall,
    // throws as the real bridge would.
    void Method(const std::string& name, std::size_t arity,
                std::function<int(const std::vector<std::string>&)> body);

    Options options_;
    PromoCatalogue catalogue_;
    std::map<PromoKind, std::vector<ShowScript>> scripts_;
    ShowScript defaultShow_;
    InitScript initScript_ = InitScript::Succeed;
    std::map<std::string, std::string> failures_;
    std::vector<std::string> events_;
    Engine::Ref<PromoView> view_;
    bool activated_ = false;
    bool initialized_ = false;
    bool showLog_ = true;
    std::string advertisingId_;
    std::string runningPackageId_;
};

}  // namespace Sdk
