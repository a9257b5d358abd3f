/*
 * Checks what reaches the engine analytics and Firebase when SendEventFirebase is called. The
 * fixture puts both service components on a Services object before the test body runs, and the two
 * SDK substitutes keep incoming calls as text in their journals. A test sends an event through the
 * static functions and compares the journal lines word for word, so parameter order and formatting
 * are part of what is checked.
 */
#include <gtest/gtest.h>

#include "screens/SendEventFirebase.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "services/AnalyticService.h"
#include "services/FirebaseManager.h"
#include "support/EngineTest.h"

namespace {

class SendEventFirebaseTest : public Testing::EngineTest {
protected:
    SendEventFirebaseTest() {
        auto& services = Engine::GameObject::Create("Services");
        services.AddComponent<AnalyticService>().isShowDebugLog = false;
        // The success flag is set by hand, so these tests do not wait for a Firebase start-up.
        services.AddComponent<FirebaseManager>().isFirebaseAnalyticInitSuccess = true;
    }
    static std::vector<std::string> EngineCalls() {
        return EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.calls();
    }
    static std::vector<std::string> FirebaseCalls() {
        // Filtered to LogEvent, so other calls in the Firebase journal cannot upset the
        // comparisons.
        return Firebase::FirebaseSubstitute::Current().journal.Calls("Analytics.LogEvent");
    }
};

TEST_F(SendEventFirebaseTest, SongFailSendsTheEightParametersInOrderToTheEngineAndFirebase) {
    // A failed song goes out under the event name song_end, with more parameters than song_end()
    // itself sends.
    SendEventFirebase::song_fail("Neon Tide", 4, TypeSong::Ad, 120, 120);
    const std::string params =
        "[name=Neon Tide, level=4, unlock=Ad, progress=%, score=120, currency=120, challenge=null, "
        "obstacle=platfrom_name]";
    EXPECT_EQ(EngineCalls(), std::vector<std::string>{"CustomEvent song_end " + params});
    EXPECT_EQ(FirebaseCalls(), std::vector<std::string>{"Analytics.LogEvent song_end " + params});
}

TEST_F(SendEventFirebaseTest, EachOperationSendsItsEvent) {
    struct Case {
        // Held as a function so that the call runs inside the loop, after the journal has been
        // cleared.
        std::function<void()> send;
        std::string call;
    };
    const Case cases[] = {
        {[] { SendEventFirebase::song_start("Quiet Harbour", 0, TypeSong::Default); },
         "CustomEvent song_start [name=Quiet Harbour, level=0, unlock=Default]"},
        {[] { SendEventFirebase::song_end("Pixel Comet", 7, TypeSong::Currency_Soft); },
         "CustomEvent song_end [name=Pixel Comet, level=7, unlock=Currency_Soft]"},
        {[] { SendEventFirebase::sendEvent1Param("button_click", "btnReplay", "success"); },
         "CustomEvent button_click [btnReplay=success]"},
        {[] { SendEventFirebase::ButtonClick("btnPlayMusicClick_idsong_7"); },
         "CustomEvent button_click [btnPlayMusicClick_idsong_7=success]"},
        // An empty list is an event with no parameters.
        {[] { SendEventFirebase::sendEventManyParams("tutorial_finish", {}); },
         "CustomEvent tutorial_finish []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The journal accumulates over the loop; without this the second case would also see the
        // first one's call.
        EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.Clear();
        c.send();
        EXPECT_EQ(EngineCalls(), std::vector<std::string>{c.call});
    }
}

TEST_F(SendEventFirebaseTest, ANameGivenTwiceSendsNothingAndSaysSo) {
    // Neither value wins when a name repeats: the whole event is dropped for both receivers, and
    // the log names the repeated key.
    SendEventFirebase::sendEventManyParams("song_end",
                                           {{"score", std::int32_t{1}}, {"score", std::int32_t{2}}});
    EXPECT_TRUE(EngineCalls().empty());
    EXPECT_TRUE(FirebaseCalls().empty());
    EXPECT_TRUE(log().Contains("Key: score"));
}

TEST_F(SendEventFirebaseTest, ButtonEventsReachFirebaseWithUnderscoresForSpaces) {
    SendEventFirebase::ButtonClick("back scenes home");
    EXPECT_EQ(EngineCalls(), std::vector<std::string>{"CustomEvent button_click [back scenes home=success]"});
    EXPECT_EQ(FirebaseCalls(),
              std::vector<std::string>{"Analytics.LogEvent button_click [back_scenes_home=success]"});
}

}  // namespace
