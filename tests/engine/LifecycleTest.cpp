/*
 * A recorder component appends each lifecycle call to a journal held by the fixture, and the test
 * compares that journal once after creation and once after two frames.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Records every lifecycle call as "<name>.<Call>".
class Recorder : public MonoBehaviour {
public:
    Journal* journal = nullptr;
    std::string id;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) {
        // A call made before the journal is set goes unrecorded, so a Recorder added outside a
        // batch would lose its Awake and OnEnable.
        if (journal) journal->push_back(id + "." + call);
    }
};

class LifecycleTest : public Testing::EngineTest {
protected:
    Recorder& Make(const std::string& id, Transform* parent = nullptr) {
        runtime().BeginBatch();  // fields first, then Awake, as a scene builder does
        auto& r = GameObject::Create(id, parent).AddComponent<Recorder>();
        r.journal = &journal;
        r.id = id;
        runtime().EndBatch();
        return r;
    }
    Journal journal;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationThenStartBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    // Emptied so that the next comparison covers the two steps alone, where Start may appear in
    // the first one only.
    journal.clear();
    runtime().Step();
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

}  // namespace
