#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "XvfbDisplay.h"
#include "desktop/DesktopHost.h"
#include "engine/Engine.h"
#include "support/EngineTest.h"

namespace Testing {

// A hidden, muted desktop host on the manual clock, drawing into a window of Xvfb; the test is skipped
// when Xvfb cannot run.
class DesktopFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

protected:
    void SetUp() override;
    void TearDown() override;

    Desktop::DesktopHost& host() { return *host_; }
    Engine::Runtime& runtime() { return host_->runtime(); }
    // Loads a scene built by `build`.
    void LoadScene(std::function<void()> build);
    // The colour at a pixel of the last captured frame (origin bottom-left).
    Engine::Color32 PixelAt(const Engine::Texture2D& frame, int x, int y) const;
    Engine::Color32 PixelAt(const Engine::Texture2D& frame, const Engine::Vector3& screen) const;

    TempFolder data_;
    std::unique_ptr<Desktop::DesktopHost> host_;
    int scenes_ = 0;
};

// A host's options for a test window of that size with its own data folder, not paused by focus loss.
Desktop::DesktopOptions TestWindowOptions(const TempFolder& data, int width, int height);

// Channels within `tolerance` of each other.
::testing::AssertionResult Near(const Engine::Color32& actual, const Engine::Color32& expected,
                                int tolerance = 4);

}  // namespace Testing
