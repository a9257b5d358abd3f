/*
 * Prepares the long-lived services and ads once for a test, loads the play scene over them, and
 * offers helpers that play it through the pointer and read back the recorded events. Objects
 * marked to survive loads come first, so that Reload can replace the scene while pacing_ stays
 * valid; screen_ is fetched anew each time.
 */
#include "PlayScreenFixture.h"

#include "engine/Engine.h"

using namespace Engine;

namespace Testing {

void PlayScreenFixture::SetUp() {
    auto& services = GameObject::Create("Services");
    DontDestroyOnLoad(services);
    services.AddComponent<AnalyticService>().isShowDebugLog = false;
    auto& tracker = services.AddComponent<UserPropertiesTracker>();
    auto& ads = GameObject::Create("AdHelper");
    DontDestroyOnLoad(ads);
    auto& helper = ads.AddComponent<Quorvale::Utils::AdHelper>();
    pacing_ = &ads.AddComponent<AdsSettingManager>();
    pacing_->DelayBeforeFirstFS = 0;  // a test's first round may end with an interstitial
    // Set before Initialize, because preloading begins during the run that follows and needs to
    // find ads.
    network().SetMode(IronSourceMode::Fill);
    helper.Initialize("test-app-key", &tracker);
    runtime().RunFor(2.5);  // the provider sets up its units and preloads

    runtime().RegisterScene(1, UIGamePlayController::kListSceneName, [this] { ++listLoads_; });
    Reload();
}

void PlayScreenFixture::Reload() {
    Load();
    screen_ = UIGamePlayController::Instance();
    // A failed assertion leaves this function but not its caller, which goes on with a null
    // screen_.
    ASSERT_NE(screen_, nullptr);
}

void PlayScreenFixture::Tap(const std::string& widget) {
    GameObject* target = GameObject::Find(widget);
    ASSERT_NE(target, nullptr) << widget << " is not on screen";
    auto corners = target->GetComponent<UI::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie on a diagonal, so their mean is the centre: (0, 0) and (200, 100) give
    // (100, 50).
    Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    auto& input = runtime().System<InputSystem>();
    input.PressPointer({middle.x, middle.y});
    StepFrames(1);
    input.ReleasePointer();
    StepFrames(1);
}

bool PlayScreenFixture::RunToResults(double seconds) {
    return RunUntil([this] { return screen_->resultsShown(); }, seconds);
}

void PlayScreenFixture::SteerAway() {
    // Platforms 0 to 5 are in the centre lane: a ball held at the far right misses the first one.
    auto& input = runtime().System<InputSystem>();
    // Press, move and release fall in separate frames, so the game sees a drag from the middle to
    // the right edge.
    input.PressPointer(Screen(0.5f));
    StepFrames(1);
    input.MovePointer(Screen(1.0f));
    StepFrames(1);
    input.ReleasePointer();
    StepFrames(1);
}

std::vector<std::string> PlayScreenFixture::Events(const std::string& prefix) {
    std::vector<std::string> events;
    // The prefix is matched against the event name, and an empty one returns all custom events.
    // "CustomEvent song_end [x]" becomes "song_end [x]".
    for (auto& call :
         EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.Calls("CustomEvent " + prefix))
        events.push_back(call.substr(std::string("CustomEvent ").size()));
    return events;
}

}  // namespace Testing
