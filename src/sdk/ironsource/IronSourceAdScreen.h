#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The simulated full-screen ad: a panel over the game with a title and a countdown, then a close
// button. It is an engine UI model (the desktop host draws it), kept across scene loads, and it covers
// the game so that no press reaches the widgets below it. Destroying this destroys the panel.
class IronSourceAdScreen {
public:
    // `onTap` runs when the player taps the ad, `onClose` when the close button is clicked.
    IronSourceAdScreen(const std::string& title, std::function<void()> onTap, std::function<void()> onClose);
    ~IronSourceAdScreen();
    IronSourceAdScreen(const IronSourceAdScreen&) = delete;
    IronSourceAdScreen& operator=(const IronSourceAdScreen&) = delete;

    // False once something else destroyed the panel.
    bool alive() const { return static_cast<bool>(root_); }
    Engine::GameObject* root() const { return root_.get(); }
    Engine::UI::Button* closeButton() const { return close_.get(); }

    // Whole seconds left, rounded up, while the countdown runs.
    void ShowCountdown(double secondsLeft);
    // Ends the countdown with `message` and shows the close button.
    void ShowClose(const std::string& message);

    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;

private:
    Engine::Ref<Engine::GameObject> root_;
    Engine::Ref<Engine::UI::Text> countdown_;
    Engine::Ref<Engine::UI::Button> close_;
};
