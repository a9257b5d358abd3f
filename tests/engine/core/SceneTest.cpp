/*
 * Checks how scenes are loaded and replaced, how templates are instantiated, and how seeded random
 * numbers behave. The fixture registers two scenes whose builders create probes, and these write
 * their callbacks to a shared journal. LoadSceneNow has built the scene when it returns, whereas
 * SceneManager::LoadScene waits for the end of the frame, so tests use the first to set up and the
 * second where that delay matters.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

struct Probe : MonoBehaviour {
    // Written without a null check, so whoever creates a probe must set it before Awake runs.
    Journal* journal = nullptr;
    std::string id;
    void Awake() override { journal->push_back(id + ".Awake"); }
    void Start() override { journal->push_back(id + ".Start"); }
    void OnDestroy() override { journal->push_back(id + ".OnDestroy"); }
};

class SceneTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        auto scene = [this](std::vector<std::string> ids) {
            // The builder keeps its own copy of ids, because the outer parameter is gone by the
            // time the scene is loaded.
            return [this, ids] {
                for (auto& id : ids) {
                    auto& p = GameObject::Create(id).AddComponent<Probe>();
                    p.journal = &journal;  // fields are set before Awake runs
                    p.id = id;
                }
            };
        };
        runtime().RegisterScene(0, "Start", scene({"s1", "s2"}));
        runtime().RegisterScene(1, "ListSong", scene({"l1", "l2"}));
    }
    Journal journal;
};

TEST_F(SceneTest, LoadingASceneAwakesEverythingBeforeAnyStart) {
    runtime().LoadSceneNow(0);
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"s1.Awake", "s2.Awake", "s1.Start", "s2.Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneTest, LoadTakesEffectAtEndOfFrameAndKeepsOnlyObjectsKeptAcrossLoads) {
    runtime().LoadSceneNow(0);
    DontDestroyOnLoad(*GameObject::Find("s2"));
    runtime().Step();
    journal.clear();

    SceneManager::LoadScene("ListSong");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");  // not yet
    runtime().Step();
    // s2 leaves no entry: it is neither destroyed nor awoken again. The new objects awake in the
    // frame of the load, but start in the next.
    EXPECT_EQ(journal, (Journal{"s1.OnDestroy", "l1.Awake", "l2.Awake"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    ASSERT_NE(GameObject::Find("s2"), nullptr);
    EXPECT_EQ(GameObject::Find("s2")->scene().name, "DontDestroyOnLoad");
    EXPECT_EQ(GameObject::Find("s1"), nullptr);
    runtime().Step();
    EXPECT_EQ(journal.back(), "l2.Start");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorInTheLogAndNothingElse) {
    runtime().LoadSceneNow(0);
    // One unknown index and one unknown name give the two errors counted below, and the active
    // scene stays.
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    runtime().Step();
    EXPECT_EQ(log().Count("couldn't be loaded", LogType::Error), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
}

TEST_F(SceneTest, InstantiateBuildsTheWholeTemplateBeforeAwake) {
    struct Child : MonoBehaviour {
        // -1 is neither the default value nor the one the recipe sets, so it would show that Awake
        // had not run.
        int seenInAwake = -1;
        int value = 0;
        void Awake() override { seenInAwake = value; }
    };
    Template recipe{"Platform", [](GameObject& root) {
                        auto& child = GameObject::Create("Top", &root.transform()).AddComponent<Child>();
                        child.value = 7;
                        // Relative to the parent at (0, 0, 10), this puts the clone at (0, 1, 10).
                        root.transform().SetLocalPosition({0, 1, 0});
                    }};
    auto& parent = GameObject::Create("Track").transform();
    parent.SetPosition({0, 0, 10});
    GameObject& clone = Instantiate(recipe, &parent);
    EXPECT_EQ(clone.name(), "Platform(Clone)");
    EXPECT_EQ(clone.transform().position(), Vector3(0, 1, 10));
    auto* child = clone.GetComponentInChildren<Child>();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->seenInAwake, 7);

    // The position passed in replaces the one the recipe set: (3, 0, 0), not (3, 1, 0).
    GameObject& placed = Instantiate(recipe, Vector3(3, 0, 0), IdentityRotation());
    EXPECT_EQ(placed.transform().position(), Vector3(3, 0, 0));
}

TEST_F(SceneTest, RandomIsSeededAndRangesKeepTheirBounds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // Integer ranges leave out the upper bound, so this gives 2, 3 or 4. The float range below
        // may return either bound.
        int n = Random::Range(2, 5);
        EXPECT_TRUE(n >= 2 && n < 5) << n;
        float f = Random::Range(-1.5f, 1.5f);
        EXPECT_TRUE(f >= -1.5f && f <= 1.5f) << f;
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
    // Equal bounds leave no integer to draw, and the bound itself comes back.
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST_F(SceneTest, ParticlesDrawApartFromTheGameSoTheGamesDrawsStayAsSeeded) {
    Random::InitState(7);
    std::vector<int> plain;
    for (int i = 0; i < 10; ++i) plain.push_back(Random::Range(0, 1000));

    auto& effect = GameObject::Create("effect").AddComponent<ParticleSystem>();
    effect.main().loop = false;
    Random::InitState(7);
    std::vector<int> withEffects;
    for (int i = 0; i < 10; ++i) {
        // If particles drew from the game's generator, each Emit would shift the numbers that
        // follow and withEffects would differ from plain.
        effect.Emit(20);
        withEffects.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(withEffects, plain);
    // Shows that particles were really made, without which the equality above would prove nothing.
    EXPECT_GT(effect.particleCount(), 0);
}

TEST_F(SceneTest, AChildTakesTheSceneOfItsRootAndGoesWhereItGoes) {
    runtime().LoadSceneNow(0);
    GameObject& kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    // Made under the kept root, made at the root and parented later, and instantiated under it.
    GameObject& madeUnder = GameObject::Create("made under", &kept.transform());
    GameObject& movedUnder = GameObject::Create("moved under");
    movedUnder.transform().SetParent(&kept.transform());
    // The build function is left empty, so the clone is a bare object.
    GameObject& clone = Instantiate(Template{"clone", {}}, &kept.transform());
    for (GameObject* child : {&madeUnder, &movedUnder, &clone}) {
        SCOPED_TRACE(child->name());
        EXPECT_EQ(child->scene().handle, kept.scene().handle);
        EXPECT_EQ(child->scene().name, "DontDestroyOnLoad");
    }
    // A Ref can be asked after the load whether its object still exists; a plain reference could
    // not.
    Ref<GameObject> survivor(madeUnder);
    runtime().LoadSceneNow(1);
    EXPECT_TRUE(survivor);
    EXPECT_NE(GameObject::Find("moved under"), nullptr);
}

}  // namespace
