/*
 * Checks two kinds of singleton against a running engine. The component kind is found in the scene
 * or created on demand and is gone once its scene is replaced; the plain kind keeps one value per
 * type until the runtime restarts. SetUp registers two empty scenes and loads the first, so that a
 * switch to the second can discard the instance.
 */
#include "crosspromo/Singleton.h"
#include "crosspromo/SingletonCpro.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class PromoHelper : public Quorvale::CrossPromotion::SingletonCpro<PromoHelper> {};

struct Counter {
    int value = 0;
};

class SingletonCproTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        runtime().RegisterScene(0, "A", [] {});
        runtime().RegisterScene(1, "B", [] {});
        runtime().LoadSceneNow(0);
    }
};

TEST_F(SingletonCproTest, FindsOrCreatesOneInstanceAndForgetsItWithItsScene) {
    EXPECT_FALSE(PromoHelper::IsInstanceValid());
    PromoHelper& first = PromoHelper::Instance();
    EXPECT_EQ(first.gameObject().name(), "[@PromoHelper]");
    EXPECT_EQ(&PromoHelper::instance(), &first);
    EXPECT_TRUE(PromoHelper::IsInstanceValid());

    SceneManager::LoadScene(1);
    runtime().Step();
    EXPECT_FALSE(PromoHelper::IsInstanceValid());
    // Instance adopts the component already placed instead of creating one. Reset then renames its
    // object from "Promo" to the bare class name, without the brackets a created object gets.
    auto& placed = GameObject::Create("Promo").AddComponent<PromoHelper>();
    EXPECT_EQ(&PromoHelper::Instance(), &placed);
    placed.Reset();
    EXPECT_EQ(placed.gameObject().name(), "PromoHelper");
}

TEST_F(SingletonCproTest, InstanceHasNoPlayTest) {
    auto options = DefaultOptions();
    options.playing = false;
    RestartRuntime(options);
    EXPECT_EQ(PromoHelper::instance().gameObject().name(), "[@PromoHelper]");
}

TEST_F(SingletonCproTest, PlainSingletonIsItsOwnCopyAndDroppedWithTheRuntime) {
    Quorvale::Utils::Singleton<Counter>::Instance().value = 5;
    EXPECT_EQ(Quorvale::CrossPromotion::Singleton<Counter>::Instance().value, 0);
    Quorvale::CrossPromotion::Singleton<Counter>::instance().value = 7;
    RestartRuntime(DefaultOptions());
    EXPECT_EQ(Quorvale::CrossPromotion::Singleton<Counter>::Instance().value, 0);
}

}  // namespace
