#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "support/EngineTest.h"
#include "support/FullDiskVfs.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public Testing::EngineTest {
protected:
    fs::path store() const { return data_.path() / "prefs.db"; }

    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast
    // keeps the low 8 bits of each number.
    void WriteRandomBytes(const fs::path& file, std::size_t count) {
        std::mt19937 random(7);
        std::ofstream out(file, std::ios::binary);
        for (std::size_t i = 0; i < count; ++i) out.put(static_cast<char>(random()));
    }
};

TEST_F(PlayerPrefsTest, ValuesReadBackByTypeAndAbsentOrOtherTypedKeysGiveTheDefault) {
    PlayerPrefs::SetInt("higscore3", 42);
    PlayerPrefs::SetFloat("total_time", 12.5f);
    PlayerPrefs::SetString("name", "Mole\xC3\xA9");
    PlayerPrefs::SetInt("higscore3", -7);  // replaces

    EXPECT_EQ(PlayerPrefs::GetInt("higscore3"), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("total_time"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Mole\xC3\xA9");
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "none"), "none");
    // A key read as another type than it holds gives the default, as in the familiar engines.
    EXPECT_EQ(PlayerPrefs::GetInt("total_time", 5), 5);
    // The stored -7 is not turned into -7.0, just as 12.5 above is not cut to 12.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("higscore3", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("higscore3", "d"), "d");
}

TEST_F(PlayerPrefsTest, DeletesRemoveKeysAndEverythingSurvivesARestart) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "three");
    // The deletion happens before the restart, so the check after it also shows that a removed key
    // does not come back from the file.
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    RestartRuntime(DefaultOptions());  // same folder: the store is opened again
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("c"), "three");

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, ARuntimeWithAnotherFolderHasItsOwnStore) {
    PlayerPrefs::SetInt("musicplay0", 4);
    Testing::TempFolder other;
    RuntimeOptions options = DefaultOptions();
    options.persistentDataPath = other.str();
    RestartRuntime(options);
    EXPECT_FALSE(PlayerPrefs::HasKey("musicplay0"));
    // Nothing has been written in this runtime, yet the file is there: a store is created without
    // waiting for a first write.
    EXPECT_TRUE(fs::exists(other.path() / "prefs.db"));
}

TEST_F(PlayerPrefsTest, ASetSurvivesTheProcessBeingKilledRightAfterIt) {
    // No PlayerPrefs call may come before this line, since an SQLite connection must not be
    // carried across a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own connection (none is open in the parent) and dies without closing it.
        PlayerPrefs::SetInt("higscore1", 1234);
        PlayerPrefs::SetString("last", "written just before the kill");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that reached _exit would fail here, so the values read below do come from a process
    // that was killed.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // The parent's first access opens the store from the files the child left behind. Data already
    // handed to the kernel outlives the process, so this covers a kill, not a power loss.
    EXPECT_EQ(PlayerPrefs::GetInt("higscore1"), 1234);
    EXPECT_EQ(PlayerPrefs::GetString("last"), "written just before the kill");
}

TEST_F(PlayerPrefsTest, AStoreOfRandomBytesIsKeptAsideAndAFreshOneStarts) {
    WriteRandomBytes(store(), 4096);
    // += appends without a separator, giving prefs.db-wal, the name SQLite uses for the
    // write-ahead log of prefs.db.
    WriteRandomBytes(fs::path(store()) += "-wal", 512);  // a stale log belongs with its file

    // The first access meets the damaged file and still answers with the default instead of
    // throwing.
    EXPECT_EQ(PlayerPrefs::GetInt("higscore0", -1), -1);
    PlayerPrefs::SetInt("higscore0", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("higscore0"), 10);

    fs::path aside = fs::path(store()) += ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    // The sizes 4096 and 512 show that both files were kept whole under the new name.
    EXPECT_EQ(fs::file_size(aside), 4096u);
    EXPECT_EQ(fs::file_size(fs::path(aside) += "-wal"), 512u);
    // Three calls used the store but one error is logged, because the replacement happens once, on
    // opening.
    EXPECT_EQ(log().Count("PlayerPrefs:", LogType::Error), 1);
    EXPECT_TRUE(log().Contains(aside.string()));

    // A second bad store is kept beside the first, never over it.
    RestartRuntime(DefaultOptions());
    // This has to follow the restart, as the earlier runtime had the store open. The logs of the
    // good store are removed next, so the 100 random bytes stand alone.
    WriteRandomBytes(store(), 100);
    fs::remove(fs::path(store()) += "-wal");
    fs::remove(fs::path(store()) += "-shm");
    EXPECT_FALSE(PlayerPrefs::HasKey("higscore0"));
    EXPECT_TRUE(fs::exists(fs::path(store()) += ".corrupt-2"));
    // Still 4096 and not 100, so the second bad file did not replace the first.
    EXPECT_EQ(fs::file_size(aside), 4096u);
}

TEST_F(PlayerPrefsTest, AnSQLiteFileOfAnotherShapeIsKeptAsideToo) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
    // The file is sound for SQLite and even has a table named prefs, but with the wrong columns,
    // so the fault shows in the table's shape and not in the file format.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
    EXPECT_TRUE(fs::exists(fs::path(store()) += ".corrupt-1"));
    EXPECT_EQ(log().Count("PlayerPrefs:", LogType::Error), 1);
}

}  // namespace

namespace {

// Two processes open the same new store at the same moment, each writes its own keys: none is refused
// and none is lost, however their opening (the switch to the write-ahead log, the table) interleaves.
TEST_F(PlayerPrefsTest, TwoProcessesOpeningANewStoreAtOnceLoseAndRefuseNoWrite) {
    // The race exists just while a store is being created, so each try uses a new file, and many
    // tries give different interleavings a chance.
    constexpr int kTries = 40;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE(attempt);
        fs::path file = data_.path() / ("shared-" + std::to_string(attempt) + ".db");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Runs in both processes. The read blocks until a byte arrives, and the store is opened
        // after it so that the two openings overlap. Keys start with who, giving parent0 to
        // parent4 and child0 to child4, so neither side overwrites the other. An exception becomes
        // false, which the child can report through its exit code.
        auto openAndWrite = [&](const char* who) {
            char go;
            if (::read(start[0], &go, 1) != 1) return false;
            try {
                PrefsStore store(file);
                for (int i = 0; i < 5; ++i)
                    store.Write(std::string(who) + std::to_string(i), std::int64_t{i});
                return true;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", who, e.what());
                return false;
            }
        };
        // _exit skips destructors and exit handlers, so the child neither cleans up the fixture it
        // shares with the parent nor carries on with the tests.
        if (child == 0) ::_exit(openAndWrite("child") ? 0 : 1);
        // Both wait on the same pipe; two bytes release them together.
        ASSERT_EQ(::write(start[1], "gg", 2), 2);
        bool parentWrote = openAndWrite("parent");
        int status = 0;
        // Waiting first makes sure the child has finished writing before the keys are read back.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(start[0]);
        ::close(start[1]);
        EXPECT_TRUE(parentWrote);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        PrefsStore store(file);
        for (const char* who : {"parent", "child"})
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(store.Contains(std::string(who) + std::to_string(i))) << who << i;
        // Stops at the first bad attempt, since more rounds would just repeat the report.
        if (HasFailure()) break;
    }
}

}  // namespace

namespace {

// What a power loss leaves: the database file as last synced, without the log that was never synced.
// A set reaches that file when the application pauses or quits and when a scene loads.
TEST_F(PlayerPrefsTest, APauseAQuitAndASceneLoadSyncTheStoreToTheDisk) {
    // Gives LoadSceneNow(0) below a scene to load.
    runtime().RegisterScene(0, "start", [] {});
    struct Case {
        const char* name;
        std::function<void(Runtime&)> trigger;
    };
    // Each case stores its own name as the value, so what an earlier case synced cannot pass for
    // the new write.
    for (const Case& c : {Case{"pause", [](Runtime& r) { r.SetApplicationPaused(true); }},
                          Case{"quit", [](Runtime& r) { r.NotifyQuit(); }},
                          Case{"scene load", [](Runtime& r) { r.LoadSceneNow(0); }},
                          Case{"save", [](Runtime&) { PlayerPrefs::Save(); }}}) {
        SCOPED_TRACE(c.name);
        auto fileOnDisk = [&] {
            fs::path copy = data_.path() / "after-power-loss.db";
            // copy_file fails when the target exists, so the previous copy goes first. The
            // returned store lives until the end of the calling statement, which closes one copy
            // before the next is made.
            fs::remove(copy);
            fs::copy_file(store(), copy);
            return std::make_unique<PrefsStore>(copy);
        };
        PlayerPrefs::SetString("level", c.name);
        // Before the trigger the new value must still be missing from the main file. Without this
        // check the one after the trigger would also pass if each set synced by itself.
        EXPECT_FALSE(fileOnDisk()->Read("level") == PrefsStore::Value(std::string(c.name)));
        c.trigger(runtime());
        EXPECT_EQ(fileOnDisk()->Read("level"), PrefsStore::Value(std::string(c.name)));
        EXPECT_EQ(PlayerPrefs::GetString("level"), c.name);
    }
}

// A set the disk cannot take keeps the game going: the value is read back from memory, the failure is
// said once, and the next sync after room is made writes everything that waited.
TEST_F(PlayerPrefsTest, AFullDiskKeepsSetsInMemoryUntilASyncFindsRoom) {
    Testing::FullDiskVfs disk;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    disk.SetFull(true);
    PlayerPrefs::SetInt("higscore3", 42);
    PlayerPrefs::SetString("name", "mole");
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetInt("higscore3", 43);
    PlayerPrefs::SyncToDisk();
    PlayerPrefs::Save();
    EXPECT_GT(disk.refused(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("higscore3"), 43);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "mole");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_EQ(log().Count("kept in memory", LogType::Error), 1);
    EXPECT_NE(PlayerPrefs::storageProblem().find("disk is full"), std::string::npos);

    disk.SetFull(false);
    PlayerPrefs::SyncToDisk();
    EXPECT_EQ(PlayerPrefs::storageProblem(), "");
    RestartRuntime(DefaultOptions());
    EXPECT_EQ(PlayerPrefs::GetInt("higscore3"), 43);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "mole");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// A store that cannot be opened at all leaves the run with defaults in memory, said once.
TEST_F(PlayerPrefsTest, AStoreThatCannotBeOpenedLeavesTheRunWithItsDefaultsInMemory) {
    Testing::FullDiskVfs disk;
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> breakIt;
    };
    for (const Case& c :
         {Case{"a folder", [](const fs::path& data) { fs::create_directory(data / "prefs.db"); }},
          Case{"a full disk", [&](const fs::path&) { disk.SetFull(true); }}}) {
        SCOPED_TRACE(c.name);
        Testing::TempFolder data;
        auto options = DefaultOptions();
        options.persistentDataPath = data.str();
        RestartRuntime(options);
        log().Clear();
        c.breakIt(data.path());
        EXPECT_EQ(PlayerPrefs::GetInt("musicplay0", 3), 3);
        PlayerPrefs::SetInt("musicplay0", 4);
        PlayerPrefs::SyncToDisk();
        EXPECT_EQ(PlayerPrefs::GetInt("musicplay0", 3), 4);
        EXPECT_EQ(log().Count("cannot be opened", LogType::Error), 1);
        EXPECT_NE(PlayerPrefs::storageProblem(), "");
        disk.SetFull(false);
    }
}

}  // namespace
