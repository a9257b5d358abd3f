#include <memory>

#include "engine/render/CurvedWorldController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class RendererTest : public Testing::EngineTest {
protected:
    std::shared_ptr<Material> shared = std::make_shared<Material>("Mole");
    std::shared_ptr<Texture2D> face = std::make_shared<Texture2D>(4, 4);
    MeshRenderer& first = GameObject::Create("a").AddComponent<MeshRenderer>();
    MeshRenderer& second = GameObject::Create("b").AddComponent<MeshRenderer>();
};

TEST_F(RendererTest, MaterialClonesTheSharedMaterialOnFirstUseForThisRendererOnly) {
    shared->SetMainTexture(face);
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);

    // A change to the shared material shows everywhere.
    shared->SetColor(Color::green());
    EXPECT_EQ(first.sharedMaterial()->color(), Color::green());

    // This call makes the copy. The test keeps its own pointer, so the copy can still be compared
    // and changed whatever the renderer holds later.
    const std::shared_ptr<Material> own = first.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Mole (Instance)");
    EXPECT_EQ(own->mainTexture(), face);
    EXPECT_EQ(own->color(), Color::green());
    EXPECT_EQ(first.material(), own);  // cloned once
    // From here on sharedMaterial also returns the copy, as it has taken the shared one's place in
    // the renderer.
    EXPECT_EQ(first.sharedMaterial(), own);

    // Changing the copy must leave the shared material's colour and texture as they were.
    own->SetColor(Color::red());
    auto other = std::make_shared<Texture2D>(2, 2);
    own->SetMainTexture(other);
    EXPECT_EQ(shared->color(), Color::green());
    EXPECT_EQ(shared->mainTexture(), face);
    EXPECT_EQ(second.sharedMaterial(), shared);

    // Setting a shared material again drops the copy; the next material() copies the new one.
    first.SetSharedMaterial(shared);
    EXPECT_EQ(first.sharedMaterial(), shared);
    EXPECT_NE(first.material(), shared);
}

TEST_F(RendererTest, MaterialsClonesEverySlotAndARendererWithoutMaterialGetsOne) {
    auto street = std::make_shared<Material>("Street");
    first.SetSharedMaterials({shared, street});
    // One call copies both slots and keeps their order, so slot 1 is still the street material.
    const auto& own = first.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], street);
    EXPECT_EQ(own[1]->name(), "Street (Instance)");

    // Must be read before material() below, which creates a white material for a renderer that has
    // none.
    EXPECT_EQ(second.sharedMaterial(), nullptr);
    ASSERT_NE(second.material(), nullptr);
    EXPECT_EQ(second.material()->color(), Color::white());
}

TEST_F(RendererTest, SpriteRendererWorldSizeFollowsTheSpriteAndTheScale) {
    auto& renderer = GameObject::Create("bg").AddComponent<SpriteRenderer>();
    // Without a sprite the size is zero.
    EXPECT_EQ(renderer.worldSize(), Vector2(0.0f));
    auto texture = std::make_shared<Texture2D>(512, 256);
    // At 100 pixels a unit, 512 by 256 pixels are 5.12 by 2.56 units.
    renderer.SetSprite(Sprite::Create(texture, Rect(0, 0, 512, 256), {0.5f, 0.5f}, 100.0f));
    // The negative scale mirrors the sprite, yet its size stays positive: 5.12 * 2 = 10.24 and
    // 2.56 * |-1| = 2.56.
    renderer.transform().SetLocalScale({2.0f, -1.0f, 1.0f});
    EXPECT_EQ(renderer.sprite()->boundsSize(), Vector2(5.12f, 2.56f));
    EXPECT_FLOAT_EQ(renderer.worldSize().x, 10.24f);
    EXPECT_FLOAT_EQ(renderer.worldSize().y, 2.56f);
}

// The game aims its cameras at points as the curved world draws them, so this must be the shader's
// bend: what lies behind the pivot stays, what lies ahead moves by the scaled bend times the distance
// squared (down for a positive vertical bend, sideways by the horizontal one).
class CurvedWorldTest : public Testing::EngineTest {};

TEST_F(CurvedWorldTest, BentPositionMovesWhatLiesAheadOfThePivotByTheSquareOfItsDistance) {
    GameObject& pivot = GameObject::Create("pivot");
    pivot.transform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& bend = GameObject::Create("bend").AddComponent<CurvedWorldController>();
    bend.SetBendPivot(&pivot.transform());
    bend.SetVerticalBend(10.0f);
    bend.SetHorizontalBend(-5.0f);
    EXPECT_EQ(bend.BentPosition({1.0f, 2.0f, 4.0f}), Vector3(1.0f, 2.0f, 4.0f));
    Vector3 ahead = bend.BentPosition({1.0f, 2.0f, 40.0f});  // 30 ahead of the pivot
    EXPECT_NEAR(ahead.y, 2.0f - 9.0f, 1e-4f);
    EXPECT_NEAR(ahead.x, 1.0f - 4.5f, 1e-4f);
    EXPECT_EQ(ahead.z, 40.0f);
}

}  // namespace
