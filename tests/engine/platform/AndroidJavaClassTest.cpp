/*
 * Calls static Java methods through a bridge whose Java side is replaced by a registered C++
 * substitute. The fixture defines the methods and registers the substitute under a class name; a
 * handle built with that name forwards its calls there, and the substitute records them. Lookup
 * failures and exceptions thrown by a method both surface as the bridge's own exception type.
 */
#include "engine/platform/AndroidJavaClass.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

constexpr const char* kPlugin = "com.quorvale.inhouseads2.InHouseAdsPlugin";

class AndroidJavaClassTest : public Testing::EngineTest {
protected:
    // Shared with the registry, so the test can still read the recorded calls and register the
    // same object again.
    std::shared_ptr<AndroidClassSubstitute> plugin = std::make_shared<AndroidClassSubstitute>();

    AndroidJavaClassTest() {
        // Returns the length of its first argument, which shows that the argument arrived and the
        // result came back. It needs at least one argument.
        plugin->Define("ActiveEngine",
                       [](const std::vector<std::string>& args) { return static_cast<int>(args[0].size()); });
        plugin->Define("SetAdsId", [](const std::vector<std::string>&) { return 0; });
        plugin->Define("ShowRewardAds", [](const std::vector<std::string>&) { return 0; });
        plugin->Define("InitialAds",
                       [](const std::vector<std::string>&) -> int { throw std::runtime_error("no key"); });
        AndroidJavaClass::RegisterSubstitute(kPlugin, plugin);
    }
};

TEST_F(AndroidJavaClassTest, StaticCallsReachTheSubstituteInOrderWithTheirArgumentsAndResults) {
    AndroidJavaClass handle(kPlugin);
    // "activation text" has 15 characters.
    EXPECT_EQ(handle.CallStatic<int>("ActiveEngine", "activation text"), 15);
    handle.CallStatic("SetAdsId", std::string("ad-id"));
    // A second handle for the same name reaches the same substitute, so its call lands in the same
    // record.
    AndroidJavaClass another(kPlugin);
    another.CallStatic("ShowRewardAds");

    ASSERT_EQ(plugin->calls().size(), 3u);
    EXPECT_EQ(plugin->calls()[0].method, "ActiveEngine");
    EXPECT_EQ(plugin->calls()[1].arguments, (std::vector<std::string>{"ad-id"}));
    EXPECT_EQ(plugin->calls()[2].method, "ShowRewardAds");
    EXPECT_TRUE(plugin->calls()[2].arguments.empty());
}

TEST_F(AndroidJavaClassTest, UnknownClassesAndMethodsAndThrowingMethodsFailWithTheBridgesException) {
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
    AndroidJavaClass handle(kPlugin);
    EXPECT_THROW(handle.CallStatic("ShowBannerAds"), AndroidJavaException);
    try {
        handle.CallStatic("InitialAds", "key");
        ADD_FAILURE() << "no exception";
    } catch (const AndroidJavaException& e) {
        EXPECT_STREQ(e.what(), "no key");
    }
    // The call that threw is still recorded.
    EXPECT_EQ(plugin->calls().size(), 1u);  // the unknown method was not a call

    AndroidJavaClass::UnregisterSubstitute(kPlugin);
    // The braces matter: with parentheses this statement would declare a variable named kPlugin.
    EXPECT_THROW(AndroidJavaClass{kPlugin}, AndroidJavaException);
    // Registered again so that the null below comes from the restart and not from the removal
    // above.
    AndroidJavaClass::RegisterSubstitute(kPlugin, plugin);
    RestartRuntime(DefaultOptions());  // the registry belongs to the runtime
    EXPECT_EQ(AndroidJavaClass::FindSubstitute(kPlugin), nullptr);
}

}  // namespace
