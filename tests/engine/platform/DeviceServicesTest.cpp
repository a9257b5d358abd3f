/*
 * Exercises what a game asks of its device: vibration, the advertising identifier, the system's
 * description and host names. Advertising answers arrive through a callback, so those tests ask,
 * step a frame and then look at what the fixture collected. Restarting the runtime separates state
 * that ends with it, such as the vibration record, from the identifier, which has to come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/platform/AdvertisingIdentifier.h"
#include "engine/platform/Dns.h"
#include "engine/platform/Handheld.h"
#include "engine/platform/SystemInfo.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Ask's callback captures the fixture and appends to answers, which keeps its entries across a
// runtime restart; that is why the second launch expects two.
class DeviceServicesTest : public Testing::EngineTest {
protected:
    struct Answer {
        std::string id;
        bool tracking = false;
        std::string error;
        int frame = -1;
    };

    std::vector<Answer> answers;

    void Ask() {
        Application::RequestAdvertisingIdentifierAsync(
            [this](const std::string& id, bool tracking, const std::string& error) {
                // The frame count is read on delivery, not when asking, so a test can tell in
                // which frame the answer came.
                answers.push_back({id, tracking, error, Time::frameCount()});
            });
    }
};

TEST_F(DeviceServicesTest, VibrationsAreRecordedForTheRuntime) {
    Handheld::Vibrate(15);
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
    EXPECT_EQ(Handheld::vibrations(), (std::vector<int>{15, Handheld::kDefaultVibrationMilliseconds}));
    RestartRuntime(DefaultOptions());
    EXPECT_EQ(Handheld::vibrationCount(), 0);
}

TEST_F(DeviceServicesTest, ALongSessionKeepsTheLatestVibrationsAndCountsThemAll) {
    // Ten calls more than are kept push out the values 0 to 9, so the oldest one left is 10, while
    // the count still includes the dropped ones.
    const int asked = static_cast<int>(Handheld::kKept) + 10;
    for (int i = 0; i < asked; ++i) Handheld::Vibrate(i);
    EXPECT_EQ(Handheld::vibrationCount(), asked);
    const std::vector<int> kept = Handheld::vibrations();
    ASSERT_EQ(kept.size(), Handheld::kKept);
    EXPECT_EQ(kept.front(), 10);
    EXPECT_EQ(kept.back(), asked - 1);
}

TEST_F(DeviceServicesTest, TheDesktopAdvertisingIdentifierArrivesNextFrameAndStaysTheSame) {
    Ask();
    EXPECT_TRUE(answers.empty());  // never within the call
    StepFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].frame, 1);
    // The text form of a UUID has 32 hex digits and 4 hyphens. Index 14 follows 8 digits, a
    // hyphen, 4 digits and a hyphen, and holds the version, 4 for a random one.
    EXPECT_EQ(answers[0].id.size(), 36u);
    EXPECT_EQ(answers[0].id[14], '4');
    EXPECT_TRUE(answers[0].tracking);
    EXPECT_EQ(answers[0].error, "");

    RestartRuntime(DefaultOptions());  // a later launch with the same data folder
    Ask();
    StepFrames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].id, answers[0].id);
}

TEST_F(DeviceServicesTest, AScriptedAdvertisingIdentifierAnswersEveryQueryEvenWhenEmpty) {
    // Scripted before asking, so both requests get this answer in the same frame and no identifier
    // file is written to the data folder.
    AdvertisingIdentifier::Script({"", false, "limit ad tracking"});
    Ask();
    Ask();
    StepFrames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].id, "");
    EXPECT_FALSE(answers[1].tracking);
    EXPECT_EQ(answers[1].error, "limit ad tracking");
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "advertising_id"));
}

TEST_F(DeviceServicesTest, SystemInfoDescribesTheDesktopAndCanBeSetForTheRuntime) {
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_EQ(SystemInfo::deviceName(), Dns::GetHostName());
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
    // Ties this test to a Linux host.
    EXPECT_TRUE(SystemInfo::operatingSystem().starts_with("Linux ")) << SystemInfo::operatingSystem();

    // The device type follows the platform until it is set: Android reads as Handheld, then the
    // explicit Console wins although the platform is still Android.
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(ToString(SystemInfo::deviceType()), "Handheld");
    SystemInfo::SetDeviceModel("Pixel 7");
    SystemInfo::SetDeviceName("Mole's phone");
    SystemInfo::SetDeviceType(DeviceType::Console);
    SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    EXPECT_EQ(SystemInfo::deviceName(), "Mole's phone");
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Console);
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 14 / API-34");
}

TEST_F(DeviceServicesTest, HostNamesResolveToIPv4AddressesAndTheResolverCanBeReplaced) {
    auto addresses = Dns::GetHostAddresses("localhost");
    ASSERT_FALSE(addresses.empty());
    EXPECT_EQ(addresses[0], "127.0.0.1");
    // A literal address resolves to itself alone.
    EXPECT_EQ(Dns::GetHostAddresses("127.0.0.2"), (std::vector<std::string>{"127.0.0.2"}));

    // Replaced last, because the lookups above need the real resolver. A resolver that finds
    // nothing gives an empty list, even for the machine's own name.
    Dns::SetResolver([](std::string_view) { return std::vector<std::string>{}; });
    EXPECT_TRUE(Dns::GetHostAddresses(Dns::GetHostName()).empty());
}

}  // namespace
