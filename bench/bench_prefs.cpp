// The settings store: PlayerPrefs SetInt then GetInt of one int, as the game does at every landing, next
// to its floor, the same write and read as bare SQLite statements on a file of the same settings (WAL,
// synchronous=NORMAL: each write a committed transaction, not synced). Goal: a write at most 50 µs.
// Also the full sync to the disk that a pause, a quit or a scene load costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/molehop-bench-prefs-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_PlayerPrefsSetIntThenGetInt(benchmark::State& state) {
    BenchFolder folder;
    Engine::RuntimeOptions options;
    options.persistentDataPath = folder.path();
    Engine::Runtime runtime(options);
    Engine::PlayerPrefs::SetInt("higscore3", 0);  // opens the store outside the timing
    int score = 0;
    for (auto _ : state) {
        Engine::PlayerPrefs::SetInt("higscore3", ++score);
        benchmark::DoNotOptimize(Engine::PlayerPrefs::GetInt("higscore3"));
    }
}
BENCHMARK(BM_PlayerPrefsSetIntThenGetInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor: the same upsert and select, prepared once, on a bare SQLite connection.
void BM_FloorSqliteUpsertThenSelect(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() + "/floor.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr);
    sqlite3_prepare_v3(db, "SELECT value FROM prefs WHERE key = ?", -1, SQLITE_PREPARE_PERSISTENT, &read,
                       nullptr);
    int score = 0;
    for (auto _ : state) {
        sqlite3_bind_text(write, 1, "higscore3", -1, SQLITE_STATIC);
        sqlite3_bind_int64(write, 2, ++score);
        sqlite3_step(write);
        sqlite3_reset(write);
        sqlite3_bind_text(read, 1, "higscore3", -1, SQLITE_STATIC);
        sqlite3_step(read);
        benchmark::DoNotOptimize(sqlite3_column_int64(read, 0));
        sqlite3_reset(read);
    }
    sqlite3_finalize(write);
    sqlite3_finalize(read);
    sqlite3_close(db);
}
BENCHMARK(BM_FloorSqliteUpsertThenSelect)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A set followed by the full sync (checkpoint and fsync) of a pause, a quit or a scene load.
void BM_PlayerPrefsSetIntThenSyncToDisk(benchmark::State& state) {
    BenchFolder folder;
    Engine::RuntimeOptions options;
    options.persistentDataPath = folder.path();
    Engine::Runtime runtime(options);
    Engine::PlayerPrefs::SetInt("higscore3", 0);
    int score = 0;
    for (auto _ : state) {
        Engine::PlayerPrefs::SetInt("higscore3", ++score);
        Engine::PlayerPrefs::SyncToDisk();
    }
}
BENCHMARK(BM_PlayerPrefsSetIntThenSyncToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
