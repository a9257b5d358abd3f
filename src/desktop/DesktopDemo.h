#pragma once

namespace Engine {
class Runtime;
}

namespace Desktop {

// The desktop host's own scene, "DesktopDemo": a track of moles on the meadow street with the ball
// hopping along it, stars, a diamond with sparkles, a barrier, a bomb, the boss far ahead, scenery,
// a 3D "+5" label, and a UI with the score, a progress bar and a pause button. It shows every kind of
// model the host draws, and the host's tests and README screenshot use it.
inline constexpr const char* kDesktopDemoScene = "DesktopDemo";
// The same in the sea theme: water for the street, sandbars, palms and rocks for the meadow.
inline constexpr const char* kDesktopDemoSeaScene = "DesktopDemo Sea";
inline constexpr int kDesktopDemoBuildIndex = 90;

void RegisterDesktopDemo(Engine::Runtime& runtime);

}  // namespace Desktop
