/*
 * Applies two shared singleton test suites, one to a SingletonMono type and one to a plain
 * Singleton, and adds a test for asking for the instance while the engine is not playing.
 */
#include "support/EngineTest.h"
#include "support/SingletonContract.h"
#include "utils/SingletonMono.h"

using namespace Engine;

namespace {

class FirebaseManager : public Quorvale::Utils::SingletonMono<FirebaseManager> {
public:
    static constexpr const char* kTypeName = "FirebaseManager";
};

struct Counter {
    int value = 0;
};

}  // namespace

namespace Testing {
INSTANTIATE_TYPED_TEST_SUITE_P(SingletonMono, FoundOrCreatedSingletonTest, FirebaseManager);
INSTANTIATE_TYPED_TEST_SUITE_P(Singleton, PlainSingletonTest, Quorvale::Utils::Singleton<Counter>);
}  // namespace Testing

namespace {

using SingletonTest = Testing::EngineTest;

TEST_F(SingletonTest, InstanceOutsidePlayIsEmptyAndCreatesNothing) {
    auto options = DefaultOptions();
    options.playing = false;
    // The playing flag is an option of the runtime, so it takes a restart to apply.
    RestartRuntime(options);
    EXPECT_EQ(FirebaseManager::instance(), nullptr);
    EXPECT_TRUE(runtime().objects().empty());
}

}  // namespace
