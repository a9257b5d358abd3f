#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/EngineTest.h"

// What every singleton of the SDK keeps, as type-parameterised tests a test program instantiates for
// its own singletons:
// - FoundOrCreatedSingletonTest<T>, for a component found in the loaded scenes or created on first
//   access (T has Instance(), IsInstanceValid(), Reset() and a static kTypeName, its short name);
// - PlainSingletonTest<S>, for a plain object S::Instance() made once per runtime (S holds a `value`
//   that starts at 0).
namespace Testing {

template <class T>
class FoundOrCreatedSingletonTest : public EngineTest {
protected:
    void SetUp() override {
        runtime().RegisterScene(0, "A", [] {});
        runtime().RegisterScene(1, "B", [] {});
        runtime().LoadSceneNow(0);
    }
};

TYPED_TEST_SUITE_P(FoundOrCreatedSingletonTest);

TYPED_TEST_P(FoundOrCreatedSingletonTest, OneInstanceIsCreatedOnFirstAccessAndForgottenWithItsScene) {
    EXPECT_FALSE(TypeParam::IsInstanceValid());
    TypeParam& first = TypeParam::Instance();
    EXPECT_EQ(first.gameObject().name(), "[@" + std::string(TypeParam::kTypeName) + "]");
    EXPECT_EQ(&TypeParam::Instance(), &first);
    EXPECT_TRUE(TypeParam::IsInstanceValid());

    // Not kept across loads: the next access after a load creates anew.
    Engine::SceneManager::LoadScene(1);
    this->runtime().Step();
    EXPECT_FALSE(TypeParam::IsInstanceValid());
    TypeParam::Instance();
    EXPECT_EQ(Engine::FindObjectsOfType<TypeParam>().size(), 1u);
}

TYPED_TEST_P(FoundOrCreatedSingletonTest, AnInstancePlacedInTheSceneIsTheOneFound) {
    auto& placed = Engine::GameObject::Create("Services").AddComponent<TypeParam>();
    EXPECT_EQ(&TypeParam::Instance(), &placed);
    // What the editor does to a component added or reset: the object takes the type's short name.
    placed.Reset();
    EXPECT_EQ(placed.gameObject().name(), TypeParam::kTypeName);
}

REGISTER_TYPED_TEST_SUITE_P(FoundOrCreatedSingletonTest,
                            OneInstanceIsCreatedOnFirstAccessAndForgottenWithItsScene,
                            AnInstancePlacedInTheSceneIsTheOneFound);

template <class S>
class PlainSingletonTest : public EngineTest {};

TYPED_TEST_SUITE_P(PlainSingletonTest);

TYPED_TEST_P(PlainSingletonTest, IsMadeOnceAndDroppedWithTheRuntime) {
    EXPECT_EQ(TypeParam::Instance().value, 0);
    TypeParam::Instance().value = 5;
    EXPECT_EQ(TypeParam::instance().value, 5);
    this->RestartRuntime(this->DefaultOptions());
    EXPECT_EQ(TypeParam::Instance().value, 0);
}

REGISTER_TYPED_TEST_SUITE_P(PlainSingletonTest, IsMadeOnceAndDroppedWithTheRuntime);

}  // namespace Testing
