#pragma once
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/crosspromo_plugin/InHouseAdsPlugin.h"

namespace Sdk {

// A promotion on screen: the app's picture, name and tagline with an install button and a close button.
// A reward video plays for its seconds (real time) before it reports its end and can be closed; an
// interstitial can be closed once its seconds are over; a banner at once.
class PromoView : public Engine::MonoBehaviour {
public:
    // Builds the promotion on a new object kept across scene loads and reports it shown.
    static PromoView& Open(std::weak_ptr<InHouseAdsPlugin> plugin, PromoKind kind, const PromotedApp& app,
                           ShowScript::Outcome outcome, float seconds);

    PromoKind kind() const { return kind_; }
    const PromotedApp& app() const { return app_; }
    // Seconds left before it can be closed.
    float remaining() const { return remaining_; }
    bool closable() const { return remaining_ <= 0.0f; }
    Engine::UI::Button& installButton() const { return *install_; }
    Engine::UI::Button& closeButton() const { return *close_; }

    // The player's buttons. Close does nothing (false) while the countdown runs.
    void Click();
    bool Close();

    void Update() override;

private:
    void Build();
    void Finish();

    std::weak_ptr<InHouseAdsPlugin> plugin_;
    PromoKind kind_ = PromoKind::Interstitial;
    PromotedApp app_;
    ShowScript::Outcome outcome_ = ShowScript::Outcome::Interactive;
    float remaining_ = 0.0f;
    bool ended_ = false;
    bool closed_ = false;
    Engine::UI::Button* install_ = nullptr;
    Engine::UI::Button* close_ = nullptr;
    Engine::UI::Text* countdown_ = nullptr;
};

}  // namespace Sdk
