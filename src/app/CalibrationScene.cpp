/*
 * Builds the audio sync screen in code and registers it as a scene. The builder makes the camera
 * and sound player, then a canvas holding a full-screen tap pad, the labels and three buttons. The
 * pad carries the LatencyCalibration component, which is handed its metronome source and the two
 * labels it writes to, and the buttons call back into it.
 */
#include "app/CalibrationScene.h"

#include <functional>
#include <string>

#include "app/CatalogueSetup.h"
#include "app/ListSongArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/BtnClickPlaySound.h"
#include "screens/LatencyCalibration.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

constexpr int kBuildIndex = 11;
// Laid out for a tall phone screen, like the song list it is reached from.
const Vector2 kReferenceResolution{1242.0f, 2688.0f};

// Anchors are left at their defaults, so a caller that wants a stretched box, as the tap pad does,
// must set them afterwards.
GameObject& Box(GameObject& parent, const std::string& name, const Vector2& at, const Vector2& size) {
    auto& object = GameObject::Create(name, &parent.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return object;
}

// Labels ignore raycasts, so a tap on the text reaches the pad or button underneath.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, const Vector2& at,
            const Vector2& box) {
    auto& label = Box(parent, name, at, box).AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(Color::white());
    label.SetRaycastTarget(false);
    return label;
}

void ScreenButton(GameObject& parent, const std::string& name, const std::string& text, const Vector2& at,
                  std::function<void()> click) {
    auto& object = Box(parent, name, at, {340.0f, 150.0f});
    // The label takes no raycasts, so this image is the surface that receives the button's taps.
    object.AddComponent<Image>().SetSprite(ListSongArt::Panel(Color(0.25f, 0.3f, 0.45f)));
    object.AddComponent<BtnClickPlaySound>();
    object.AddComponent<Button>().onClick().AddListener(std::move(click));
    Label(object, "Label", text, 56, {0.0f, 0.0f}, {340.0f, 150.0f});
}

void BuildCalibrationScene() {
    auto& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    EnsureSoundManager();

    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kReferenceResolution);
    // Expand uses the smaller of the two screen ratios, so the whole reference area stays visible.
    // A 1080 by 1920 screen gives about 0.87 and 0.71; 0.71 is used and the canvas becomes 1512 by
    // 2688 units.
    scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);

    // The pad: the whole screen behind the buttons takes the taps.
    auto& pad = Box(canvas, "TapPad", {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& padRect = *pad.GetComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the pad over the canvas at any
    // aspect ratio. It is created before the labels and buttons, so they are drawn over it and the
    // buttons get their taps first.
    padRect.SetAnchorMin({0.0f, 0.0f});
    padRect.SetAnchorMax({1.0f, 1.0f});
    pad.AddComponent<Image>().SetSprite(ListSongArt::Panel(Color(0.12f, 0.1f, 0.22f)));
    auto& calibration = pad.AddComponent<LatencyCalibration>();
    auto& metronome = pad.AddComponent<AudioSource>();
    // Adding the source must not start a sound by itself; playback is left to the calibration
    // component.
    metronome.SetPlayOnAwake(false);
    calibration.metronome = metronome;

    Label(canvas, "Title", "Audio sync", 96, {0.0f, 900.0f}, {1100.0f, 160.0f});
    calibration.txtStatus = Label(canvas, "txtStatus", "", 60, {0.0f, 200.0f}, {1100.0f, 200.0f});
    calibration.txtOffset = Label(canvas, "txtOffset", "", 44, {0.0f, 40.0f}, {1100.0f, 120.0f});
    Label(canvas, "Hint", "Listen, and tap anywhere on each click", 44, {0.0f, 700.0f}, {1100.0f, 120.0f});

    // The click handlers hold a Ref rather than a plain pointer, so a click that arrives after the
    // component is destroyed does nothing.
    Ref<LatencyCalibration> self(calibration);
    ScreenButton(canvas, "btnSave", "Save", {-380.0f, -900.0f}, [self] {
        if (self) self->Save();
    });
    ScreenButton(canvas, "btnReset", "Reset", {0.0f, -900.0f}, [self] {
        if (self) self->ResetOffset();
    });
    ScreenButton(canvas, "btnBack", "Back", {380.0f, -900.0f}, [self] {
        if (self) self->Back();
    });
}

}  // namespace

void RegisterCalibrationScene(Engine::Runtime& runtime) {
    runtime.RegisterScene(kBuildIndex, "Calibration", BuildCalibrationScene);
}
