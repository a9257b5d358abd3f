/*
 * Answers the game's bridge calls by name and reports results as event texts through the Android
 * messenger. The expected order is ActiveEngine and SetAdsId, then InitialAds, which loads the
 * catalogue, then the show calls. A show picks its script, passes a series of refusals and opens a
 * PromoView, which calls back through Report, OpenStore and ViewClosed. While view_ is set,
 * further interactive shows are refused.
 */
#include "sdk/crosspromo_plugin/InHouseAdsPlugin.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/AndroidMessenger.h"
#include "sdk/crosspromo_plugin/PromoView.h"

namespace Sdk {

namespace {

// The activation text holds at least these values, separated by ";".
constexpr std::size_t kActivationFields = 12;
constexpr std::size_t kPackageField = 1;
constexpr std::size_t kVersionField = 2;
constexpr std::size_t kShowLogField = 5;

// Empty fields are kept, because ActiveEngine reads values by position: "a;;b;" gives "a", "", "b"
// and "", and an empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    return fields;
}

std::string ErrorText(PromoKind kind, int code, std::string_view message) {
    return std::string(EventPrefix(kind)) + "_error: " + std::to_string(code) + " " + std::string(message);
}

}  // namespace

std::string_view EventPrefix(PromoKind kind) {
    switch (kind) {
        case PromoKind::Interstitial:
            return "fullads";
        case PromoKind::RewardVideo:
            return "videoads";
        case PromoKind::Banner:
            return "bannerads";
    }
    return "fullads";
}

std::shared_ptr<InHouseAdsPlugin> InHouseAdsPlugin::Install(Options options) {
    // The plug-in has to be owned by a shared_ptr, since Show hands weak_from_this() to the view.
    auto plugin = std::make_shared<InHouseAdsPlugin>(std::move(options));
    Engine::AndroidJavaClass::RegisterSubstitute(kClassName, plugin);
    return plugin;
}

std::shared_ptr<InHouseAdsPlugin> InHouseAdsPlugin::Installed() {
    // The cast yields null when a substitute of another type is registered under this class name.
    return std::dynamic_pointer_cast<InHouseAdsPlugin>(Engine::AndroidJavaClass::FindSubstitute(kClassName));
}

InHouseAdsPlugin::InHouseAdsPlugin(Options options) : options_(std::move(options)) {
    Method("ActiveEngine", 1, [this](const auto& args) { return ActiveEngine(args[0]); });
    Method("SetAdsId", 1, [this](const auto& args) {
        advertisingId_ = args[0];
        return 0;
    });
    // InitialAds must be called with one argument, although its value is not used.
    Method("InitialAds", 1, [this](const auto&) {
        InitialAds();
        return 0;
    });
    Method("ShowIntertitialAds", 0, [this](const auto&) {
        Show(PromoKind::Interstitial);
        return 0;
    });
    Method("ShowRewardAds", 0, [this](const auto&) {
        Show(PromoKind::RewardVideo);
        return 0;
    });
    Method("ShowBannerAds", 0, [this](const auto&) {
        Show(PromoKind::Banner);
        return 0;
    });
    // These values are only logged, not kept. The lambda may capture the setter pointer by value
    // because string literals live for the whole program.
    for (const char* setter : {"SetCurrentBundleId", "SetCurrentAppName", "SetCurrentVersion"})
        Method(setter, 1, [this, setter](const auto& args) {
            Log(std::string("[InHouseAdsPlugin] ") + setter + " " + args[0]);
            return 0;
        });
}

void InHouseAdsPlugin::Method(const std::string& name, std::size_t arity,
                              std::function<int(const std::vector<std::string>&)> body) {
    // The argument count is checked before a scripted failure, so a wrong count raises the Java
    // exception even after FailCall. Failures are looked up at call time, which lets FailCall
    // affect methods already defined here.
    Define(name, [this, name, arity, body = std::move(body)](const std::vector<std::string>& args) {
        if (args.size() != arity)
            throw Engine::AndroidJavaException("java.lang.NoSuchMethodError: " + name + " takes " +
                                               std::to_string(arity) + " arguments");
        if (auto failure = failures_.find(name); failure != failures_.end())
            throw std::runtime_error(failure->second);
        return body(args);
    });
}

void InHouseAdsPlugin::ScriptNextShow(PromoKind kind, ShowScript script) {
    scripts_[kind].push_back(script);
}

void InHouseAdsPlugin::FailCall(const std::string& method, const std::string& message) {
    failures_[method] = message;
}

// Returns 0 on success and -1 on refusal. The count is a minimum: 11 fields are refused, while 12
// or more are accepted. A refusal leaves the earlier activation and package unchanged.
int InHouseAdsPlugin::ActiveEngine(const std::string& text) {
    auto fields = SplitFields(text);
    if (fields.size() < kActivationFields) {
        Engine::Debug::LogWarning("[InHouseAdsPlugin] activation refused: " + std::to_string(fields.size()) +
                                  " fields, " + std::to_string(kActivationFields) + " needed");
        return -1;
    }
    activated_ = true;
    runningPackageId_ = fields[kPackageField];
    // Only the exact text "True" keeps logging on. It is set before the next line, so the
    // activation message already obeys it.
    showLog_ = fields[kShowLogField] == "True";
    Log("[InHouseAdsPlugin] activated for " + runningPackageId_ + " " + fields[kVersionField]);
    return 0;
}

void InHouseAdsPlugin::InitialAds() {
    if (initScript_ == InitScript::Silent) return;
    // Both an accepted activation and a non-empty advertising id are needed. Silent was handled
    // above, so it suppresses even this failure event.
    if (!activated_ || advertisingId_.empty() || initScript_ == InitScript::Fail) {
        Send("Cpro_init_fail");
        return;
    }
    Send("Cpro_Request");
    std::string path =
        options_.cataloguePath.empty() ? PromoCatalogue::DefaultPath() : options_.cataloguePath;
    try {
        catalogue_ = PromoCatalogue::Load(path);
    } catch (const Engine::JsonException& e) {
        Engine::Debug::LogWarning(std::string("[InHouseAdsPlugin] ") + e.what());
        // An unreadable catalogue produces two events in this order, "Cpro_error: 5 ..." and then
        // "Cpro_init_fail", after the "Cpro_Request" already sent.
        Send("Cpro_error: " + std::to_string(static_cast<int>(PromoError::NoCatalogue)) +
             " the promotion catalogue cannot be read");
        Send("Cpro_init_fail");
        return;
    }
    initialized_ = true;
    Log("[InHouseAdsPlugin] " + std::to_string(catalogue_.apps().size()) + " promoted apps in " + path);
    Send("Cpro_loaded");
    Send("fullads_init");
    Send("videoads_init");
}

void InHouseAdsPlugin::Show(PromoKind kind) {
    ShowScript script = defaultShow_;
    // The queued script is taken before any refusal, so each call uses up one entry even when
    // nothing is shown. With one script queued, a show before initialisation consumes it and the
    // next show gets defaultShow_.
    if (auto& queued = scripts_[kind]; !queued.empty()) {
        script = queued.front();
        queued.erase(queued.begin());
    }
    using Outcome = ShowScript::Outcome;
    // The order of these checks decides what is reported. Silent sends nothing in any state, and a
    // missing initialisation hides a scripted failure: an uninitialised reward video sends
    // "videoads_error: 1 not initialized" even when its script is Fail.
    if (script.outcome == Outcome::Silent) return;
    if (!initialized_)
        return Send(ErrorText(kind, static_cast<int>(PromoError::NotInitialized), "not initialized"));
    if (script.outcome == Outcome::Fail) return Send(ErrorText(kind, script.errorCode, "scripted failure"));
    if (view_)
        return Send(
            ErrorText(kind, static_cast<int>(PromoError::AlreadyShowing), "a promotion is on screen"));
    // The running package id comes from the activation text, field 1 counting from zero.
    const PromotedApp* app = catalogue_.Next(runningPackageId_);
    if (!app) return Send(ErrorText(kind, static_cast<int>(PromoError::NoPromotion), "no promotion to show"));

    // A banner gets no waiting time; the other two kinds use the configured seconds.
    float seconds = kind == PromoKind::RewardVideo    ? options_.rewardVideoSeconds
                    : kind == PromoKind::Interstitial ? options_.interstitialSeconds
                                                      : 0.0f;
    Log("[InHouseAdsPlugin] showing \"" + app->name + "\" (" + std::string(EventPrefix(kind)) + ")");
    // The view gets only a weak reference, so a promotion on screen does not keep the plug-in
    // alive. The handle stored here blocks further shows until ViewClosed resets it.
    view_ = &PromoView::Open(weak_from_this(), kind, *app, script.outcome, seconds);
}

// The kind's prefix and the suffix are joined by an underscore, so a reward video with suffix "x"
// sends "videoads_x".
void InHouseAdsPlugin::Report(PromoKind kind, std::string_view suffix) {
    Send(std::string(EventPrefix(kind)) + "_" + std::string(suffix));
}

void InHouseAdsPlugin::OpenStore(const PromotedApp& app) {
    // The address is checked before it reaches the system, because it comes from catalogue data; a
    // rejected one leaves only a warning and sends no event.
    if (!PromoCatalogue::IsStoreAddress(app.storeUrl)) {
        Engine::Debug::LogWarning("[InHouseAdsPlugin] \"" + app.name +
                                  "\" has no http or https store address; nothing opened");
        return;
    }
    Log("[InHouseAdsPlugin] opening the store page " + app.storeUrl);
    Engine::Application::OpenURL(app.storeUrl);
}

void InHouseAdsPlugin::Send(std::string text) {
    Log("[InHouseAdsPlugin] event " + text);
    // The copy for events() has to be made before the text is moved into the message below.
    events_.push_back(text);
    Engine::AndroidMessenger::SendMessage(options_.receiverName, options_.methodName, std::move(text));
}

void InHouseAdsPlugin::Log(const std::string& line) const {
    if (showLog_) Engine::Debug::Log(line);
}

}  // namespace Sdk
