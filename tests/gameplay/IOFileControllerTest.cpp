/*
 * Exercises reading and saving of named text files across two folders: a packaged one, filled by
 * the tests, and the data folder in data_. A packaged read strips the byte-order mark and leaves a
 * copy that later reads can use, while a failed read throws and leaves no file. SetUp has to run
 * first, since it tells the runtime where the packaged folder is. Results are checked through the
 * controller and also from the bytes on disk.
 */
#include "gameplay/IOFileController.h"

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

}  // namespace
