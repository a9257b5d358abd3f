#include "app/StartScene.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ads/AdHelper.h"
#include "ads/AdsSettingManager.h"
#include "app/CatalogueSetup.h"
#include "app/OrientedLayout.h"
#include "app/UiNodes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/platform/File.h"
#include "engine/render/Camera.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Loading.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/UserPropertiesTracker.h"
#include "services/startup/GameInitialManager.h"
#include "utils/GlobalData.h"

namespace fs = std::filesystem;

namespace {

// The text of a file, or nothing when it cannot be read (start-up reports a missing settings text).
std::optional<std::string> ReadText(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kSmallText)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

void BuildServices() {
    auto& services = Engine::GameObject::Create("Services");
    services.AddComponent<Quorvale::Utils::GlobalData>();

    auto& firebase = services.AddComponent<FirebaseManager>();
    firebase.enableFirebaseAnalytic = true;
    firebase.enableFirebaseCloudMessage = true;
    firebase.enableFirebaseRemoteConfig = true;
    firebase.remoteConfigFetchTimeExpire = 12.0f;  // hours: a fetch at most twice a day

    services.AddComponent<AnalyticService>();
    services.AddComponent<AppsFlyerService>();
    services.AddComponent<UserPropertiesTracker>();

    std::string source = RemoteConfigSource();
    Firebase::FirebaseSubstitute::Current().Configure([&](auto& script) {
        if (script.remoteConfigSource.empty()) script.remoteConfigSource = source;
    });
    services.AddComponent<GameInitialManager>().settingJson = ReadText(BuildSettingsPath());
}

// The ad coordinator and the interstitial pacing, for the whole run; start-up starts the coordinator.
// The pacing keeps its default gates: the first interstitial 30 s after start, then at most one every
// 30 s, none within 15 s of a rewarded video, and after short rounds only every third.
void BuildAds() {
    auto& ads = Engine::GameObject::Create("AdHelper");
    ads.AddComponent<Quorvale::Utils::GlobalData>();
    ads.AddComponent<Quorvale::Utils::AdHelper>();
    ads.AddComponent<AdsSettingManager>();
}

// The loading screen: the game's title over a backdrop, and the percentage Loading counts in large
// type under it, before it opens the song list (or, on the first launch, the first song).
void BuildLoadingCanvas() {
    using namespace UiNodes;
    auto& canvas = Engine::GameObject::Create("Loading");
    canvas.AddComponent<Engine::UI::Canvas>();
    auto& layout = Engine::GameObject::Create("CanvasLayout").AddComponent<OrientedLayout>();
    layout.SetScaler(canvas.AddComponent<Engine::UI::CanvasScaler>());
    auto& backdrop = Stretched("Backdrop", canvas);
    Fill(backdrop, Engine::Color(0.12f, 0.1f, 0.22f)).SetRaycastTarget(false);
    LabelNode("Title", canvas, {0.5f, 0.5f}, {0.0f, 170.0f}, {1000.0f, 220.0f}, "MOLEHOP", 180,
              Engine::Color(1.0f, 0.82f, 0.2f));
    LabelNode("Subtitle", canvas, {0.5f, 0.5f}, {0.0f, -20.0f}, {1000.0f, 80.0f}, "hop on the beat", 56);
    auto& text =
        LabelNode("txtPersentLoad", canvas, {0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 110.0f}, "0%", 88);
    auto& loading = Engine::GameObject::Create("LoadingScreen").AddComponent<Loading>();
    loading.canvas_AD = canvas;
    loading.txtPersentLoad_AD = text;
}

}  // namespace

std::shared_ptr<InitialSettingData> ReadBuildSettings() {
    auto text = ReadText(BuildSettingsPath());
    if (!text) return nullptr;
    try {
        return InitialSettingData::Parse(*text);
    } catch (const std::exception&) {
        return nullptr;  // start-up says what is wrong with the file
    }
}

std::string BuildSettingsPath() {
    if (const char* named = std::getenv("MOLEHOP_BUILD_SETTINGS"); named && *named) return named;
    fs::path assets = fs::path(Engine::Application::streamingAssetsPath()).lexically_normal();
    if (!assets.has_filename()) assets = assets.parent_path();  // a trailing separator
    return (assets.parent_path() / "BuildGame" / "BuildSetting.json").string();
}

std::string RemoteConfigSource() {
    if (const char* named = std::getenv("MOLEHOP_REMOTE_CONFIG"); named && *named) return named;
    return (fs::path(BuildSettingsPath()).parent_path() / "remote-config.json").string();
}

void BuildStartScene() {
    auto& camera = Engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Engine::Camera>();
    EnsureSoundManager();
    BuildServices();
    BuildAds();
    BuildLoadingCanvas();
}
