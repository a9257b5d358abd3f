#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DesktopFixture.h"
#include "mixer/Mixer.h"

namespace Testing {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// The host on the real clock with SDL's sound device (the dummy driver under test, which pulls sound at
// the real rate): sources play through the mixer, and their position follows what was played.
TEST(AudioTest, SourcesPlayThroughTheMixerOnTheDeviceAtTheRealRate) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (!display.running()) GTEST_SKIP() << "desktop tests need a display: " << display.error();
    TempFolder data;
    Desktop::DesktopHost host(TestWindowOptions(data, 320, 180));
    if (!host.audible()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    ASSERT_NE(dynamic_cast<Mixing::Mixer*>(&host.runtime().System<Engine::AudioSystem>().backend()), nullptr);

    Engine::AudioSource* source = nullptr;
    host.runtime().RegisterScene(60, "Sound", [&] {
        Engine::GameObject::Create("Main Camera").AddComponent<Engine::Camera>();
        source = &Engine::GameObject::Create("Music").AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(
            std::make_shared<Engine::AudioClip>("silence", 48000, 2, std::vector<float>(48000 * 2 * 10)));
    });
    host.runtime().LoadSceneNow("Sound");
    source->SetPitch(0.5f);  // the slow motion: half the clip's seconds per real second
    source->Play();
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(600)) {
        host.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(source->isPlaying());
    // What was heard: half the real time, less at most a device buffer or two of lag.
    EXPECT_NEAR(source->time(), elapsed * 0.5, 0.06);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace Testing
