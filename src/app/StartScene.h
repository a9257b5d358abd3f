#pragma once
#include <memory>
#include <string>

struct InitialSettingData;

// Builds the start scene (build index 0): the camera, the services object that start-up runs on and
// that is kept across loads, and the loading canvas.
void BuildStartScene();

// The build settings file: $MOLEHOP_BUILD_SETTINGS, else BuildGame/BuildSetting.json beside the
// packaged data folder.
std::string BuildSettingsPath();
// The build settings that file holds; null when it is missing or cannot be read as settings.
std::shared_ptr<InitialSettingData> ReadBuildSettings();
// Where Remote Config fetches from: $MOLEHOP_REMOTE_CONFIG (a file or an http(s) URL), else
// remote-config.json beside the build settings.
std::string RemoteConfigSource();
