#pragma once
#include <memory>

namespace Engine {
struct Color;
class Sprite;
}  // namespace Engine

// The song list's procedural pictures, drawn at start-up (one pixel is one layout unit).
namespace ListSongArt {

// A row background, free or locked.
std::shared_ptr<Engine::Sprite> RowBackground(bool locked);
// The disc of a row, free or locked.
std::shared_ptr<Engine::Sprite> Disc(bool locked);
// The ring shown behind the previewing disc.
std::shared_ptr<Engine::Sprite> Ring();
// The play button: a triangle on a free song, a video sign on a locked one.
std::shared_ptr<Engine::Sprite> PlayButton(bool locked);
std::shared_ptr<Engine::Sprite> Heart(bool liked);
std::shared_ptr<Engine::Sprite> Star(bool lit);
// A plain panel of one colour.
std::shared_ptr<Engine::Sprite> Panel(const Engine::Color& color);

}  // namespace ListSongArt
