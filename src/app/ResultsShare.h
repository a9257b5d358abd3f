#pragma once
#include <string>

#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}  // namespace Engine::UI

// Share on a PC: the results as the player sees them, saved as a PNG in the player's pictures folder;
// `label` says where, or why not.
void ShareResultsPicture(Engine::Ref<Engine::UI::Text> label);

// The player's pictures folder: $XDG_PICTURES_DIR, else the one named in the user's user-dirs.dirs, else
// ~/Pictures.
std::string PicturesFolder();
