/*
 * Fetches the image component from a button's own object, and gives null for an unset button
 * without touching it.
 */
#include "screens/ItemSong.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

Engine::UI::Image* ItemSong::ImageOf(const Engine::Ref<Engine::UI::Button>& button) {
    return button ? button->GetComponent<Engine::UI::Image>() : nullptr;
}
