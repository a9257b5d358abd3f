/*
 * Covers the boss in three situations: driven directly through the movement component, brought on
 * by a hazard cycle of the level, and destroyed by the end rockets. The timed tests trigger an
 * action, then step frames at 60 a second until just past an expected change, so their frame
 * counts have to follow the delays in the code under test.
 */
#include "RoundFixture.h"

using namespace Engine;

namespace {

class BossTest : public Testing::RoundFixture {
protected:
    static std::vector<ProjectileMover*> Shots() { return FindObjectsOfType<ProjectileMover>(); }
    // An object has exactly one transform, so counting transforms by exact name counts objects;
    // instantiated copies carry the "(Clone)" suffix.
    static int Count(const std::string& name) {
        int n = 0;
        for (Transform* t : FindObjectsOfType<Transform>()) n += t->gameObject().name() == name;
        return n;
    }
};

TEST_F(BossTest, TheBossComesOutFiresFromAlternateMuzzlesAndFades) {
    GameObject& boss = *movement_->moleBoss;
    Vector3 target(0.8f, -45.0f, 80.0f);
    movement_->AppearBoss(target);
    EXPECT_TRUE(boss.activeSelf());
    EXPECT_TRUE(movement_->portal->activeSelf());
    EXPECT_EQ(Color32(movement_->matBoss2->color()), Color32(190, 182, 182, 112));
    EXPECT_EQ(movement_->matBoss->color().a, 1.0f);

    Vector3 muzzles[2] = {movement_->arrayPosShoot[0]->position(), movement_->arrayPosShoot[1]->position()};
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        movement_->Shoot();
        ASSERT_EQ(Shots().size(), static_cast<std::size_t>(shot + 1));
        ProjectileMover* mover = Shots().back();
        EXPECT_EQ(mover->transform().position(), muzzles[shot]);
        EXPECT_TRUE(mover->flying());
        EXPECT_EQ(mover->target(), target);
    }
    StepFrames(60 * 4 + 1);  // 4 s after the shot the boss leaves, fading for 2 s
    // No frames ran between the two shots, so one wait serves both. The portal and the boss's
    // fourth child go first, while the boss itself stays active until its fade has ended.
    EXPECT_FALSE(movement_->portal->activeSelf());
    EXPECT_FALSE(boss.transform().GetChild(3).gameObject().activeSelf());
    EXPECT_TRUE(boss.activeSelf());
    StepFrames(60 * 2 + 2);
    EXPECT_EQ(movement_->matBoss->color().a, 0.0f);
    EXPECT_EQ(Color32(movement_->matBoss2->color()), Color32(190, 182, 182, 0));
    EXPECT_FALSE(boss.activeSelf());
}

TEST_F(BossTest, AHazardCycleOfTheLevelBringsTheBossAndItsShot) {
    TestMode();
    round_->StartGame();
    ASSERT_TRUE(RunUntil([&] { return map_->checkBomb == 0; }));
    EXPECT_TRUE(movement_->moleBoss->activeSelf());
    EXPECT_TRUE(map_->canhbao->activeSelf());
    // The shot aims 45 units below the barrier position: a barrier at (0.8, 0, 80) gives (0.8,
    // -45, 80).
    EXPECT_EQ(movement_->target, map_->posBarrier - Vector3(0.0f, 45.0f, 0.0f));
}

TEST_F(BossTest, TheEndRocketsDestroyTheBoss) {
    round_->ShootRocket({0.0f, 1.0f, 20.0f});
    EXPECT_TRUE(movement_->moleBoss->activeSelf());  // shown, idle, at its origin
    EXPECT_TRUE(
        movement_->moleBoss->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("MoleIdle"));
    EXPECT_EQ(Count("Explosion(Clone)"), 1);  // the pick-up burst
    StepFrames(7);                            // 0.1 s
    EXPECT_EQ(Count("FlyingRocket(Clone)"), 3);
    StepFrames(49);  // 0.9 s: the victory camera
    EXPECT_TRUE(round_->CameraEnd->activeSelf());
    EXPECT_FALSE(round_->CameraMain->activeSelf());
    // This makes 7 + 49 + 120 = 176 frames, about 2.9 s after the rockets were called for and 2 s
    // after the camera check.
    StepFrames(60 * 2);  // B has landed (1.7 s after the camera)
    Animator* body = round_->Boss->transform().GetChild(0).gameObject().GetComponent<Animator>();
    EXPECT_TRUE(body->GetCurrentAnimatorStateInfo(0).IsName("MoleDie"));
    EXPECT_EQ(Count("Explosion(Clone)"), 2);  // A's and B's (the pick-up burst is gone)
    StepFrames(60);                           // 2.7 s after the camera
    EXPECT_TRUE(round_->fxGroundExpolosion->activeSelf());
    EXPECT_FALSE(round_->Boss->activeSelf());
}

}  // namespace
