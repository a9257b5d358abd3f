/*
 * Follows a level from its beat and type texts to platform records, then checks the lane and the
 * hazard flag chosen for them. SetListTime reads the files, makes the records and lays out the
 * start run; Record skips the files and makes records only. Beats and codes are paired by index,
 * and a beat with code 1 becomes an entry in _listMoleInfo that remembers its beat in IndexTime.
 * Lanes are random, so those tests repeat over many seeds, and a reload gives a case a fresh map_.
 */
#include <fstream>

#include "LevelFixture.h"

using namespace Engine;

namespace {

class TimelineTest : public Testing::LevelFixture {
protected:
    // Has one entry per platform, not per beat, since _listMoleInfo holds platforms alone.
    std::vector<int> Lanes() const {
        std::vector<int> lanes;
        for (const MoleInfo& mole : map_->_listMoleInfo) lanes.push_back(mole.IndexLand);
        return lanes;
    }
    std::vector<bool> Flags() const {
        std::vector<bool> flags;
        for (const MoleInfo& mole : map_->_listMoleInfo) flags.push_back(mole.isMove);
        return flags;
    }
};

TEST_F(TimelineTest, BuildsFromTheFilesAndCopiesThemOnce) {
    // Codes 1, 0, 1, 1 make platforms of beats 0, 2 and 3. At speed 10 the beat at 1.25 s lies at
    // 12.5, and platform 1, which is beat 2 at 2.0 s, at z 20.
    WriteLevel("0.5#1.25#2#3#", "1\r\n0\r\n1\r\n1\r\n");
    map_->SetListTime(10.0f);
    EXPECT_EQ(map_->_listTime, (std::vector<float>{0.5f, 1.25f, 2.0f, 3.0f}));
    EXPECT_EQ(map_->totalPlatform, 4);
    EXPECT_EQ(map_->countPlatform, 3);
    ASSERT_EQ(map_->_listPosAllPlatform.size(), 4u);
    EXPECT_FLOAT_EQ(map_->_listPosAllPlatform[1].posObject, 12.5f);
    EXPECT_EQ(map_->_listPosAllPlatform[1].typeObject, 0);
    EXPECT_EQ(map_->_listMoleInfo[1].IndexTime, 2);
    EXPECT_EQ(map_->_listMoleInfo[1].Position.z, 20.0f);
    EXPECT_EQ(map_->ListPlatform().size(), 1u);  // the start run of one platform
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "level_beat.txt"));
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "level_type.txt"));
    EXPECT_EQ(log().Count("", LogType::Warning) + log().Count("", LogType::Error), 0);
}

TEST_F(TimelineTest, ThePersistentCopyWinsUntilItIsDeleted) {
    WriteLevel("1#2#", "1\n1\n");
    // Placed in the data folder before the first read, so its three beats are expected instead of
    // the two packaged ones.
    std::ofstream(data_.path() / "level_beat.txt") << "5#6#7#";
    map_->SetListTime(10.0f);
    EXPECT_EQ(map_->_listTime, (std::vector<float>{5.0f, 6.0f, 7.0f}));

    std::filesystem::remove(data_.path() / "level_beat.txt");
    runtime().LoadSceneNow(2);  // a new round rebuilds the scene
    map_->SetListTime(10.0f);
    EXPECT_EQ(map_->_listTime, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(TimelineTest, AMissingFileIsLoggedAndTheLevelIsBuiltFromWhatWasRead) {
    WriteLevel("1#2#", nullptr);
    map_->SetListTime(10.0f);
    EXPECT_EQ(map_->_listTime.size(), 2u);
    // The beats were read, but without codes none of them becomes a platform, which is why a
    // second error about the empty level follows.
    EXPECT_EQ(map_->countPlatform, 0);
    EXPECT_EQ(log().Count("level_type.txt", LogType::Error), 1);
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "level_type.txt"));  // no empty copy
    EXPECT_EQ(log().Count("has no platform", LogType::Error), 1);
}

TEST_F(TimelineTest, TypeFilesOfTheWrongLengthAreWarnedAbout) {
    struct Case {
        const char* types;
        int total;
        int platforms;
        std::size_t beats;
        const char* warning;
    };
    // The total counts the codes in the file, while platforms and beat records need both a beat
    // and a code. Six codes for four beats thus give a total of 6 but only 4 platforms.
    const Case cases[] = {
        {"1\n1\n", 2, 2, 2, "the type file has 2 codes for 4 beats"},
        {"1\n1\n1\n1\n1\n1\n", 6, 4, 4, "the type file has 6 codes for 4 beats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        runtime().LoadSceneNow(2);
        log().Clear();
        // The copy left by the previous case would win over the new packaged file. The beat copy
        // may stay, because the beats are the same in both cases.
        std::filesystem::remove(data_.path() / "level_type.txt");
        WriteLevel("1#2#3#4#", c.types);
        map_->SetListTime(10.0f);
        EXPECT_EQ(map_->totalPlatform, c.total);
        EXPECT_EQ(map_->countPlatform, c.platforms);
        EXPECT_EQ(map_->_listPosAllPlatform.size(), c.beats);  // beats without a code are nothing
        EXPECT_EQ(log().Count(std::string("song \"Level\": ") + c.warning, LogType::Warning), 1);
    }
}

TEST_F(TimelineTest, OnlyCodeOneMakesPlatforms) {
    Record({1, 2, 3, 4, 5}, {1, 2, -1, 0, 1});
    EXPECT_EQ(map_->countPlatform, 2);
    EXPECT_EQ(map_->_listMoleInfo[1].IndexTime, 4);
    EXPECT_EQ(map_->_listPosAllPlatform[1].typeObject, 2);
}

TEST_F(TimelineTest, TheStartRunStaysInTheCentre) {
    map_->_numStartPlatform = 3;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // Seeding comes before the load, so random draws made while the scene is built repeat as
        // well.
        Random::InitState(seed);
        runtime().LoadSceneNow(2);
        // The reload made a new map_ with a start run of one, so the length is set on that object
        // before recording.
        map_->_numStartPlatform = 3;
        Record({0.0f, 1.2f, 2.4f, 3.6f, 4.8f, 6.0f}, {1, 1, 1, 1, 1, 1});
        auto lanes = Lanes();
        EXPECT_EQ((std::vector<int>(lanes.begin(), lanes.begin() + 3)), (std::vector<int>{0, 0, 0}));
    }
}

TEST_F(TimelineTest, GapsSetTheHazardFlag) {
    struct Case {
        std::vector<float> times;
        std::vector<bool> flags;
    };
    // A gap above 0.5 s sets the flag and one below 0.35 s clears it. In the sixth row the 0.3 s
    // gap clears, the first 0.6 s gap is passed over because it follows that quick pair, and only
    // the second 0.6 s gap sets it.
    const Case cases[] = {
        {{0.0f, 0.5f}, {false, false}},  // exactly 0.5 s does not
        {{0.0f, 0.51f}, {false, true}},
        {{0.0f, 1.0f}, {false, true}},
        {{0.0f, 0.4f}, {false, false}},                           // 0.35 to 0.5 neither sets nor clears
        {{0.0f, 1.0f, 1.2f}, {false, false, false}},              // a quick pair clears both platforms
        {{0.0f, 0.3f, 0.9f, 1.5f}, {false, false, false, true}},  // not right after a quick pair
        {{0.0f, 1.0f, 1.4f}, {false, true, true}},                // once set it stays set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.times));
        // Starts from a fresh builder, as the flag carries over from one platform to the next and
        // would otherwise leak between cases.
        runtime().LoadSceneNow(2);
        Record(c.times, std::vector<int>(c.times.size(), 1));
        EXPECT_EQ(Flags(), c.flags);
    }
}

TEST_F(TimelineTest, LanesMoveByTheGap) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        runtime().LoadSceneNow(2);
        // Long gaps anywhere; then from lane +1 a 0.6 s gap moves at most one lane.
        Record({0.0f, 1.5f, 3.0f, 4.5f}, {1, 1, 1, 1});
        for (int lane : Lanes()) EXPECT_TRUE(lane >= -1 && lane <= 1);
        // _perindexLand is the lane of the platform before, set by hand here so that the start of
        // the move is known. From 1 the lanes 0 and 1 are allowed, and from -1 the lanes -1 and 0.
        map_->_perindexLand = 1;
        map_->_listTime = {0.0f, 0.6f};
        EXPECT_NE(map_->GetNextIndexlandMole(1, 1), -1);
        map_->_perindexLand = -1;
        EXPECT_NE(map_->GetNextIndexlandMole(1, 1), 1);
    }
}

TEST_F(TimelineTest, ShortGapsAreComparedAsFloats) {
    // 1.35f - 1.0f lies just above 0.35f, 2.35f - 2.0f just below it.
    struct Case {
        float from;
        float to;
        bool shortGap;
    };
    // Both gaps read as 0.35, but floats from 2 to 4 are spaced twice as widely as those from 1 to
    // 2, so the two differences round to opposite sides of the limit.
    for (Case c : {Case{1.0f, 1.35f, false}, Case{2.0f, 2.35f, true}}) {
        SCOPED_TRACE(c.to);
        runtime().LoadSceneNow(2);
        map_->_perindexLand = 1;
        map_->_listTime = {c.from, c.to};
        // One earlier platform with its flag already set, so that a short gap can be seen to clear
        // it and a longer one to leave it alone.
        map_->_listMoleInfo = {MoleInfo(0, 1, {0.8f, 0.0f, 0.0f}, true)};
        map_->GetNextIndexlandMole(1, 1);
        EXPECT_EQ(map_->checkMoveNext, c.shortGap);
        EXPECT_EQ(map_->_listMoleInfo[0].isMove, !c.shortGap);
    }
}

}  // namespace
