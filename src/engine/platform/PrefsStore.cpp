#include "engine/platform/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/platform/StorageSync.h"

namespace Engine {

namespace {

// The file is not a store this code can read: it is moved aside and a fresh one started.
class CorruptStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
    std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (IsCorruption(rc)) throw CorruptStore(message);
    throw PlayerPrefsException("PlayerPrefs: " + message);
}

// How long an operation waits for another connection (another process) to release the store.
constexpr int kBusyTimeoutMs = 5000;

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's busy handler does not cover every wait: switching the journal mode while another connection
// opens the same new file, or a lock it cannot take without risking a deadlock, fail at once as busy.
// Such steps are tried again until the busy time-out has passed, so no write is refused for it.
template <class Step>
int RetryWhileBusy(Step&& step) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    int rc = step();
    while (IsBusy(rc) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rc = step();
    }
    return rc;
}

void Exec(sqlite3* db, const char* sql) {
    int rc = RetryWhileBusy([&] { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
    if (rc != SQLITE_OK) Fail(db, rc, sql);
}

// One step of a prepared statement (a statement that failed as busy may simply be stepped again).
int Step(sqlite3_stmt* statement) {
    return RetryWhileBusy([&] { return sqlite3_step(statement); });
}

// The first file name beside `file` that is not taken: prefs.db.corrupt-1, prefs.db.corrupt-2...
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(candidate)) return candidate;
    }
}

// Resets a statement however the step that used it ended.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = RetryWhileBusy(
        [&] { return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr); });
    // A plain error here means a table of another shape: not a store this code wrote.
    if ((rc & 0xff) == SQLITE_ERROR)
        throw CorruptStore(std::string("unexpected contents: ") + sqlite3_errmsg(db));
    if (rc != SQLITE_OK) Fail(db, rc, "cannot prepare a statement");
    return Statement(statement);
}

// A file that does not start as an SQLite database is told apart before SQLite opens it: SQLite would
// otherwise drop a log file beside it as empty, and the log belongs with the file that is kept.
void CheckHeader(const std::filesystem::path& file) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error || size == 0) return;  // absent or empty: a fresh store
    char header[16] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
        throw CorruptStore("not an SQLite database");
}

void QuickCheck(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA quick_check");
    int rc = Step(check.get());
    if (rc != SQLITE_ROW) Fail(db, rc, "cannot check the store");
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict != "ok") throw CorruptStore("damaged: " + verdict);
}

}  // namespace

struct PrefsStore::Statements {
    explicit Statements(sqlite3* db)
        : write(Prepare(db,
                        "INSERT INTO prefs(key, value) VALUES(?, ?) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value")),
          read(Prepare(db, "SELECT value FROM prefs WHERE key = ?")),
          erase(Prepare(db, "DELETE FROM prefs WHERE key = ?")),
          eraseAll(Prepare(db, "DELETE FROM prefs")) {}

    Statement write, read, erase, eraseAll;
};

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    try {
        Open();
    } catch (const CorruptStore& e) {
        MoveAsideAndReopen(e.what());
    }
}

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Open() {
    CheckHeader(file_);
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK) Fail(db_, rc, "cannot open " + file_.string());
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Committed transactions survive a crash of the process; Flush syncs to the disk as well.
        Exec(db_, "PRAGMA journal_mode=WAL");
        Exec(db_, "PRAGMA synchronous=NORMAL");
        Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        QuickCheck(db_);
        statements_ = std::make_unique<Statements>(db_);
    } catch (...) {
        Close();
        throw;
    }
}

void PrefsStore::Close() {
    statements_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PrefsStore::MoveAsideAndReopen(const std::string& reason) {
    Close();
    std::filesystem::path aside = FreeAsideName(file_);
    std::filesystem::rename(file_, aside);
    // The log and index of the bad file belong with it; left here they would be replayed into the new one.
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file_, to = aside;
        from += companion;
        to += companion;
        if (std::filesystem::exists(from)) std::filesystem::rename(from, to);
    }
    Debug::LogError("PlayerPrefs: the settings store could not be read (" + reason + "); it was kept as " +
                    aside.string() + " and a fresh store was started");
    try {
        Open();
    } catch (const CorruptStore& e) {
        throw PlayerPrefsException(std::string("PlayerPrefs: a fresh store cannot be started: ") + e.what());
    }
}

template <class F>
auto PrefsStore::Run(F&& operation) {
    try {
        return operation();
    } catch (const CorruptStore& e) {
        MoveAsideAndReopen(e.what());
        return operation();
    }
}

void PrefsStore::Write(std::string_view key, const Value& value) {
    Run([&] {
        StatementUse use(statements_->write.get());
        BindKey(use.get(), key);
        if (auto* i = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(use.get(), 2, *i);
        else if (auto* d = std::get_if<double>(&value))
            sqlite3_bind_double(use.get(), 2, *d);
        else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(use.get(), 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (int rc = Step(use.get()); rc != SQLITE_DONE) Fail(db_, rc, "cannot write a setting");
        StorageChanged();
    });
}

std::optional<PrefsStore::Value> PrefsStore::Read(std::string_view key) {
    return Run([&]() -> std::optional<Value> {
        StatementUse use(statements_->read.get());
        BindKey(use.get(), key);
        int rc = Step(use.get());
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) Fail(db_, rc, "cannot read a setting");
        switch (sqlite3_column_type(use.get(), 0)) {
            case SQLITE_INTEGER:
                return sqlite3_column_int64(use.get(), 0);
            case SQLITE_FLOAT:
                return sqlite3_column_double(use.get(), 0);
            case SQLITE_TEXT: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
                return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 0)));
            }
            default:
                return std::nullopt;
        }
    });
}

bool PrefsStore::Contains(std::string_view key) {
    return Read(key).has_value();
}

void PrefsStore::Erase(std::string_view key) {
    Run([&] {
        StatementUse use(statements_->erase.get());
        BindKey(use.get(), key);
        if (int rc = Step(use.get()); rc != SQLITE_DONE) Fail(db_, rc, "cannot delete a setting");
        StorageChanged();
    });
}

void PrefsStore::EraseAll() {
    Run([&] {
        StatementUse use(statements_->eraseAll.get());
        if (int rc = Step(use.get()); rc != SQLITE_DONE) Fail(db_, rc, "cannot delete the settings");
        StorageChanged();
    });
}

void PrefsStore::Flush() {
    Run([&] { Exec(db_, "PRAGMA wal_checkpoint(FULL)"); });
}

}  // namespace Engine
