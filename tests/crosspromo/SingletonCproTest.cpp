/*
 * Runs the shared singleton contract suites over the cross-promotion singletons, then checks the
 * name of the object an instance sits on and that two Singleton templates keep separate instances
 * for one type.
 */
#include "crosspromo/Singleton.h"
#include "crosspromo/SingletonCpro.h"
#include "support/EngineTest.h"
#include "support/SingletonContract.h"

using namespace Engine;

namespace {

class PromoHelper : public Quorvale::CrossPromotion::SingletonCpro<PromoHelper> {
public:
    static constexpr const char* kTypeName = "PromoHelper";
};

struct Counter {
    int value = 0;
};

}  // namespace

namespace Testing {
INSTANTIATE_TYPED_TEST_SUITE_P(SingletonCpro, FoundOrCreatedSingletonTest, PromoHelper);
INSTANTIATE_TYPED_TEST_SUITE_P(CrossPromotionSingleton, PlainSingletonTest,
                               Quorvale::CrossPromotion::Singleton<Counter>);
}  // namespace Testing

namespace {

using SingletonCproTest = Testing::EngineTest;

TEST_F(SingletonCproTest, InstanceHasNoPlayTest) {
    auto options = DefaultOptions();
    options.playing = false;
    RestartRuntime(options);
    EXPECT_EQ(PromoHelper::instance().gameObject().name(), "[@PromoHelper]");
}

TEST_F(SingletonCproTest, PlainSingletonIsACopyOfItsOwnBesideTheUtilsOne) {
    // Writing 5 through one template and reading 0 through the other shows two distinct objects; a
    // shared one would read 5.
    Quorvale::Utils::Singleton<Counter>::Instance().value = 5;
    EXPECT_EQ(Quorvale::CrossPromotion::Singleton<Counter>::Instance().value, 0);
}

}  // namespace
