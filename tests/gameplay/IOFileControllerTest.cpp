#include "gameplay/IOFileController.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

class IOFileControllerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        auto options = DefaultOptions();
        options.streamingAssetsPath = packaged_.str();
        // The packaged path is a runtime option, so it is filled in before the restart that takes
        // it over.
        RestartRuntime(options);
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the controller opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Testing::TempFolder packaged_;
};

TEST_F(IOFileControllerTest, PackagedReadLeavesAPersistentCopy) {
    Write(packaged_.path() / "song_beat.txt",
          "\xEF\xBB\xBF"
          "0.5#1#");
    EXPECT_FALSE(IOFileController::HasPersistentData("song_beat"));
    EXPECT_EQ(IOFileController::ReadDataFileInLocal("song_beat", true), "0.5#1#");
    EXPECT_TRUE(IOFileController::HasPersistentData("song_beat"));
    EXPECT_EQ(Read(data_.path() / "song_beat.txt"), "0.5#1#");  // UTF-8 without a byte-order mark
    EXPECT_EQ(IOFileController::ReadDataPersistentData("song_beat"), "0.5#1#");
    EXPECT_EQ(IOFileController::ReadDataFileInLocal("song_beat", false), "0.5#1#");
}

TEST_F(IOFileControllerTest, FailedReadLeavesNoCopy) {
    EXPECT_THROW(IOFileController::ReadDataFileInLocal("absent", true), IOFileException);
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "absent.txt"));
    EXPECT_THROW(IOFileController::ReadDataPersistentData("absent"), IOFileException);
}

TEST_F(IOFileControllerTest, NamesStayInsideTheFolders) {
    // The third name goes down one folder and up two, so it ends outside although it does not
    // start with dots.
    for (std::string name : {"../outside", "/tmp/outside", "a/../../b", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(IOFileController::SaveDataToFile(name, "x"), IOFileException);
        EXPECT_THROW(IOFileController::ReadDataFileInLocal(name, true), IOFileException);
    }
    IOFileController::SaveDataToFile("usersongs/mine_beat", "1#2");  // a sub-folder is fine
    EXPECT_EQ(Read(data_.path() / "usersongs/mine_beat.txt"), "1#2");
}

// The copy is written to a temporary file and renamed: a write cut short (here by a file-size limit,
// as a kill or a full disk would) leaves the earlier copy whole, and no cut copy to be read later.
TEST_F(IOFileControllerTest, ACopyCutShortLeavesTheEarlierCopyWhole) {
    IOFileController::SaveDataToFile("song_beat", "0.5#1#");
    std::string level;
    for (int i = 0; level.size() < 64 * 1024; ++i) level += std::to_string(i) + ".25#1#";
    Write(packaged_.path() / "song_beat.txt", level);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit cut = saved;
    cut.rlim_cur = 16 * 1024;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    EXPECT_THROW(IOFileController::SaveDataToFile("song_beat", level), IOFileException);
    // The packaged level is still read when its copy cannot be kept.
    EXPECT_EQ(IOFileController::ReadDataFileInLocal("song_beat", true), level);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(IOFileController::ReadDataPersistentData("song_beat"), "0.5#1#");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_.path()), {}), 1);
    EXPECT_EQ(log().Count("The level's copy is not kept", LogType::Warning), 1);

    // What is not a level file of a level's size is refused before it is read, and never waited on.
    Write(packaged_.path() / "huge_beat.txt", "");
    std::filesystem::resize_file(packaged_.path() / "huge_beat.txt", std::uintmax_t{2} << 30);
    ASSERT_EQ(::mkfifo((packaged_.path() / "fifo_beat.txt").c_str(), 0600), 0);
    for (const char* name : {"huge_beat", "fifo_beat"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(IOFileController::ReadDataFileInLocal(name, true), IOFileException);
        EXPECT_FALSE(IOFileController::HasPersistentData(name));
    }
}

}  // namespace
