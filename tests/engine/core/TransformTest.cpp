/*
 * Exercises world and local coordinates of objects in a parent chain, and the rotation helpers
 * beneath them. The tests write local or world values to one transform and read derived values
 * back from another, so a parent's change must show in its child without a further call. Parents
 * are attached both at creation and later, and cyclic attachment is refused. Vectors are compared
 * within a small distance, because rotations leave rounding errors.
 */
#include <gmock/gmock.h>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Measures the length of the whole difference, so the three components share one tolerance of
// 0.0001.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

class TransformTest : public Testing::EngineTest {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    auto& parent = GameObject::Create("parent").transform();
    auto& child = GameObject::Create("child", &parent).transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // +z of a parent turned 90° about y is world +x; scaled by 2.
    EXPECT_THAT(child.position(), Near(Vector3(12, 0, 0)));
    EXPECT_THAT(child.forward(), Near(Vector3(1, 0, 0)));
    EXPECT_THAT(child.InverseTransformPoint(child.position()), Near(Vector3(0, 0, 0)));

    parent.SetLocalPosition({0, 5, 0});  // moving the parent moves the child
    EXPECT_THAT(child.position(), Near(Vector3(2, 5, 0)));
    child.SetPosition({0, 0, 0});
    // The world offset from the parent is (0, -5, 0). The turn about y leaves it alone and the
    // scale of 2 halves it to -2.5.
    EXPECT_THAT(child.localPosition(), Near(Vector3(0, -2.5f, 0)));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseUnlessAskedNot) {
    auto& a = GameObject::Create("a").transform();
    auto& b = GameObject::Create("b").transform();
    a.SetPosition({1, 2, 3});
    b.SetPosition({5, 0, 0});
    b.SetParent(&a);
    EXPECT_THAT(b.position(), Near(Vector3(5, 0, 0)));
    // Keeping the world pose makes the local position the difference: (5-1, 0-2, 0-3).
    EXPECT_THAT(b.localPosition(), Near(Vector3(4, -2, -3)));
    b.SetParent(nullptr, false);
    // With false the local values stay, so (4, -2, -3) is now read as a world position.
    EXPECT_THAT(b.position(), Near(Vector3(4, -2, -3)));
    EXPECT_EQ(a.childCount(), 0);
}

TEST_F(TransformTest, EulerAnglesRoundTripInTheFamiliarOrder) {
    for (Vector3 e : {Vector3(0, 0, 0), Vector3(30, 45, 60), Vector3(10, 200, 350), Vector3(300, 20, 0)}) {
        Vector3 back = EulerAngles(EulerRotation(e));
        // Compares the rotations themselves first, since different angle triples can describe the
        // same rotation.
        EXPECT_THAT(EulerRotation(back) * Vector3(1, 2, 3), Near(EulerRotation(e) * Vector3(1, 2, 3)));
        EXPECT_THAT(back, Near(e));
    }
    // Z, then X, then Y: (90, 90, 0) sends +z to -y first, then leaves it there.
    EXPECT_THAT(EulerRotation(90, 90, 0) * Vector3(0, 0, 1), Near(Vector3(0, -1, 0)));
    EXPECT_THAT(EulerRotation(0, 90, 90) * Vector3(1, 0, 0), Near(Vector3(0, 1, 0)));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& t = GameObject::Create("eye").transform();
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, -9});
    EXPECT_THAT(t.forward(), Near(Vector3(0, 0, -1)));
    EXPECT_THAT(t.up(), Near(Vector3(0, 1, 0)));
}

TEST_F(TransformTest, HierarchyRejectsCyclesAndOrdersSiblings) {
    auto& a = GameObject::Create("a").transform();
    auto& b = GameObject::Create("b", &a).transform();
    auto& c = GameObject::Create("c", &a).transform();
    // b is already a's child, so this would close a loop. The call is refused with a logged error
    // and a stays a root.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(log().Count("descendant", LogType::Error), 1);
    c.SetAsFirstSibling();
    EXPECT_EQ(&a.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_THROW(a.GetChild(2), std::out_of_range);
}

}  // namespace
