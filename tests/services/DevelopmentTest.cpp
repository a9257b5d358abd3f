/*
 * Checks that development log lines reach the engine log at the right level, and that one static
 * switch silences them until a new runtime turns it on again.
 */
#include "services/Development.h"
#include "support/EngineTest.h"

using Engine::LogType;

namespace {

class DevelopmentTest : public Testing::EngineTest {};

TEST_F(DevelopmentTest, LevelsMapToTheEngineLogAndTheSwitchSilencesAll) {
    struct Case {
        LogType level;
        int expectedCount;
        LogType written;
    };
    // An assert is not written at all, and an exception is written as an error. Counting once over
    // all levels and once at the expected one shows that the line appears nowhere else.
    for (Case c : {Case{LogType::Warning, 1, LogType::Warning}, Case{LogType::Log, 1, LogType::Log},
                   Case{LogType::Assert, 0, LogType::Assert}, Case{LogType::Error, 1, LogType::Error},
                   Case{LogType::Exception, 1, LogType::Error}}) {
        log().Clear();
        Development::Log("dev line", c.level);
        EXPECT_EQ(log().Count("dev line"), c.expectedCount) << static_cast<int>(c.level);
        EXPECT_EQ(log().Count("dev line", c.written), c.expectedCount) << static_cast<int>(c.level);
    }
    log().Clear();
    Development::SetActiveLog(false);
    Development::Log("silenced", LogType::Error);
    EXPECT_FALSE(log().Contains("silenced"));
}

TEST_F(DevelopmentTest, EveryRuntimeStartsWithTheSwitchOn) {
    // The switch is static, so without a reset it would stay off for whatever runs next.
    Development::SetActiveLog(false);
    RestartRuntime(DefaultOptions());
    EXPECT_TRUE(Development::isActiveLog);
}

}  // namespace
