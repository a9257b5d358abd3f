/*
 * Checks which instance wins when a singleton component is added more than once, and what a scene
 * load does to it. The first one registered stays as Instance, and a later one destroys itself by
 * the end of the frame, so the tests step once before looking. A RoundManager goes away with its
 * scene and leaves Instance null, while a KeptService lives on through the load.
 */
#include "gameplay/SceneSingleton.h"

#include "support/EngineTest.h"

using namespace Engine;

namespace {

class RoundManager : public SceneSingleton<RoundManager> {};
class KeptService : public SceneService<KeptService> {};

class SceneSingletonTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        runtime().RegisterScene(0, "A", [] {});
        runtime().RegisterScene(1, "B", [] {});
        runtime().LoadSceneNow(0);
    }
};

TEST_F(SceneSingletonTest, KeepsTheFirstAndDuplicatesDestroyThemselves) {
    EXPECT_EQ(RoundManager::Instance(), nullptr);
    runtime().BeginBatch();
    auto& first = GameObject::Create("gm1").AddComponent<RoundManager>();
    auto& second = GameObject::Create("gm2").AddComponent<RoundManager>();
    runtime().EndBatch();
    // Taken while the duplicate still exists, so that its removal can be observed without touching
    // freed memory.
    Ref<RoundManager> secondRef(second);
    EXPECT_EQ(RoundManager::Instance(), &first);
    EXPECT_TRUE(secondRef);  // ordinary destruction: at the end of the frame
    runtime().Step();
    EXPECT_FALSE(secondRef);
    // The duplicate takes its whole object with it, not just the component.
    EXPECT_EQ(GameObject::Find("gm2"), nullptr);
    EXPECT_EQ(RoundManager::Instance(), &first);

    SceneManager::LoadScene(1);
    runtime().Step();
    EXPECT_EQ(RoundManager::Instance(), nullptr);  // never searched for, never created
    // With the old instance gone the place is free, so a newcomer becomes the instance instead of
    // removing itself.
    auto& next = GameObject::Create("gm3").AddComponent<RoundManager>();
    EXPECT_EQ(RoundManager::Instance(), &next);
}

TEST_F(SceneSingletonTest, ServiceSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    auto& service = GameObject::Create("svc").AddComponent<KeptService>();
    SceneManager::LoadScene(1);
    runtime().Step();
    EXPECT_EQ(KeptService::Instance(), &service);
    Ref<KeptService> copy(GameObject::Create("svc copy").AddComponent<KeptService>());
    runtime().Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(KeptService::Instance(), &service);
}

}  // namespace
