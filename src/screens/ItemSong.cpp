/*
 * Finds the picture of a row's button, tolerating an unset button.
 */
#include "screens/ItemSong.h"

Engine::UI::Image* ItemSong::ImageOf(const Engine::Ref<Engine::UI::Button>& button) {
    return button ? button->GetComponent<Engine::UI::Image>() : nullptr;
}
