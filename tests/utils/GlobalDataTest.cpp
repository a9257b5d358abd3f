/*
 * Checks that one object per name carries GlobalData through scene loads and that later objects of
 * the same name give way to it. SetUp loads a scene with two such objects, and the tests then
 * reload it, add a duplicate or remove the holder of a name.
 */
#include "support/EngineTest.h"
#include "utils/GlobalData.h"

using namespace Engine;
using Quorvale::Utils::GlobalData;

namespace {

class GlobalDataTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // The builder runs at each load of the scene, so a reload makes both objects again.
        runtime().RegisterScene(0, "Start", [] {
            GameObject::Create("Services").AddComponent<GlobalData>();
            GameObject::Create("Audio").AddComponent<GlobalData>();
        });
        runtime().LoadSceneNow(0);
    }
};

TEST_F(GlobalDataTest, OneObjectPerNameSurvivesReloads) {
    GameObject* services = GameObject::Find("Services");
    ASSERT_NE(services, nullptr);
    runtime().LoadSceneNow(0);  // the scene brings a second copy of each
    EXPECT_EQ(GameObject::Find("Services"), services);
    EXPECT_EQ(FindObjectsOfType<GlobalData>().size(), 2u);
}

TEST_F(GlobalDataTest, ADuplicateIsDestroyedAtOnceAndAnotherNameStays) {
    // A Ref tests false once its object is destroyed, which a plain pointer could not tell.
    Ref<GameObject> duplicate(GameObject::Create("Services"));
    duplicate->AddComponent<GlobalData>();
    EXPECT_FALSE(duplicate);  // immediately, not at the end of the frame
    auto& other = GameObject::Create("Other");
    other.AddComponent<GlobalData>();
    EXPECT_EQ(GameObject::Find("Other"), &other);
    EXPECT_EQ(other.scene().name, "DontDestroyOnLoad");
}

TEST_F(GlobalDataTest, ANameWhoseObjectWasDestroyedIsTakenOverByTheNextOne) {
    // The name must not stay bound to a dead object, or the next Audio would be destroyed as a
    // duplicate.
    DestroyImmediate(*GameObject::Find("Audio"));
    auto& next = GameObject::Create("Audio");
    next.AddComponent<GlobalData>();
    EXPECT_EQ(GameObject::Find("Audio"), &next);
}

}  // namespace
