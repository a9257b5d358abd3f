/*
 * Checks how two singleton templates make, find and drop their instances under the test runtime.
 * The fixture registers two empty scenes and loads the first, so a test can leave that scene and
 * see what survives. FirebaseManager tries out the kind that lives on a game object, Counter the
 * kind that holds plain data.
 */
#include "support/EngineTest.h"
#include "utils/SingletonMono.h"

using namespace Engine;

namespace {

class FirebaseManager : public Quorvale::Utils::SingletonMono<FirebaseManager> {};

struct Counter {
    int value = 0;
};

class SingletonTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        runtime().RegisterScene(0, "A", [] {});
        runtime().RegisterScene(1, "B", [] {});
        runtime().LoadSceneNow(0);
    }
};

TEST_F(SingletonTest, SingletonMonoFindsOrCreatesOneInstance) {
    EXPECT_FALSE(FirebaseManager::IsInstanceValid());
    FirebaseManager& first = FirebaseManager::Instance();
    EXPECT_EQ(first.gameObject().name(), "[@FirebaseManager]");
    EXPECT_EQ(&FirebaseManager::Instance(), &first);
    EXPECT_EQ(FirebaseManager::instance(), &first);
    EXPECT_TRUE(FirebaseManager::IsInstanceValid());

    // Not kept across loads: the next access after a load creates anew.
    SceneManager::LoadScene(1);
    // The checks wait for a step of the runtime, so that the requested load has been carried out.
    runtime().Step();
    EXPECT_FALSE(FirebaseManager::IsInstanceValid());
    EXPECT_NE(&FirebaseManager::Instance(), nullptr);
    EXPECT_EQ(FindObjectsOfType<FirebaseManager>().size(), 1u);
}

TEST_F(SingletonTest, SingletonMonoPrefersAnInstancePlacedInTheScene) {
    auto& placed = GameObject::Create("Services").AddComponent<FirebaseManager>();
    EXPECT_EQ(&FirebaseManager::Instance(), &placed);
    // Reset renames the object from "Services" to the bare class name, without the brackets and @
    // that a created object carries.
    placed.Reset();
    EXPECT_EQ(placed.gameObject().name(), "FirebaseManager");
}

TEST_F(SingletonTest, InstanceOutsidePlayIsEmptyAndCreatesNothing) {
    auto options = DefaultOptions();
    options.playing = false;
    RestartRuntime(options);
    EXPECT_EQ(FirebaseManager::instance(), nullptr);
    EXPECT_TRUE(runtime().objects().empty());
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnceAndDroppedWithTheRuntime) {
    Quorvale::Utils::Singleton<Counter>::Instance().value = 5;
    EXPECT_EQ(Quorvale::Utils::Singleton<Counter>::instance().value, 5);
    RestartRuntime(DefaultOptions());
    // A zero is Counter's initial value, which shows that the 5 went away with the old runtime.
    EXPECT_EQ(Quorvale::Utils::Singleton<Counter>::Instance().value, 0);
}

}  // namespace
