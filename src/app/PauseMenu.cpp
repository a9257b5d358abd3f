/*
 * Freezing and unfreezing both go through the screen's one pause click, so the time scale is read
 * first to tell whether that click is needed.
 */
#include "app/PauseMenu.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "screens/UIGamePlayController.h"

using namespace Engine;

void PauseMenu::Open() {
    if (!screen || !menu || Shown(menu)) return;
    if (Time::timeScale() != 0.0f) screen->btnPauseGameClick();
    menu->SetActive(true);
}

void PauseMenu::Resume() {
    if (settings) settings->SetActive(false);
    if (menu) menu->SetActive(false);
    if (screen && Time::timeScale() == 0.0f) screen->btnPauseGameClick();
}

void PauseMenu::Restart() {
    // The pause is undone before the replay click, which would otherwise arrive with the menu
    // still up.
    Resume();
    if (screen) screen->btnRePlayClick();
}

void PauseMenu::Home() {
    Resume();
    if (screen) screen->btnHomeClick();
}

void PauseMenu::OpenSettings() {
    if (settings) settings->SetActive(true);
}

void PauseMenu::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Settings opens while the menu stays active, so it is tested first: one Escape closes it, the
    // next resumes.
    if (Shown(settings)) {
        settings->SetActive(false);
    } else if (Shown(menu)) {
        Resume();
    } else if (std::none_of(blockers.begin(), blockers.end(), [&](const auto& b) { return Shown(b); })) {
        Open();
    }
}
