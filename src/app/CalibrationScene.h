#pragma once

namespace Engine {
class Runtime;
}

// The audio latency calibration screen, scene "Calibration": a metronome to tap along to, the offset it
// measures, Save, Reset and Back (to the song list). Any screen opens it with
// SceneManager::LoadScene("Calibration").
void RegisterCalibrationScene(Engine::Runtime& runtime);
