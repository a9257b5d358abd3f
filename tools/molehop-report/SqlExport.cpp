/*
 * Copies event logs into one SQLite table within a single transaction. The table is created if
 * needed, then each log has its old rows deleted and its lines read, parsed, checked against the
 * column list and inserted through two prepared statements that all logs share. Lines that do not
 * fit the schema are counted and passed over, while an unreadable log or an SQLite error throws,
 * which rolls back the rows of every log in the call. The table's SQL, the column list and the
 * INSERT's placeholders have to agree in order and number.
 */
#include "SqlExport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "EventLogInput.h"

// The INSERT names no columns, so values land by position: file and line, then the 14 entries of
// kColumns, 16 in all. A new column needs its place here, in kColumns and among the placeholders.
// A table that already exists is left with the columns it has.
const char* const kEventsTableSql = R"(CREATE TABLE IF NOT EXISTS events (
    file TEXT NOT NULL,
    line INTEGER NOT NULL,
    sdk TEXT NOT NULL,
    type TEXT NOT NULL,
    name TEXT,
    t REAL,
    params TEXT,
    value TEXT,
    app TEXT,
    unit TEXT,
    request INTEGER,
    step TEXT,
    code INTEGER,
    reward_name TEXT,
    reward_amount INTEGER,
    answer TEXT,
    PRIMARY KEY (file, line)
))";

namespace {

enum class Kind { Text, Real, Integer, Object };

struct Column {
    const char* name;
    Kind kind;
    bool required = false;
};

// The record's fields in the table's order, after file and line.
const Column kColumns[] = {
    {"sdk", Kind::Text, true},
    {"type", Kind::Text, true},
    {"name", Kind::Text},
    {"t", Kind::Real},
    {"params", Kind::Object},
    {"value", Kind::Text},
    {"app", Kind::Text},
    {"unit", Kind::Text},
    {"request", Kind::Integer},
    {"step", Kind::Text},
    {"code", Kind::Integer},
    {"reward_name", Kind::Text},
    {"reward_amount", Kind::Integer},
    {"answer", Kind::Text},
};

// A Real takes whole numbers too, while an Integer refuses 2.0. JSON null fits no kind, so a known
// field set to null makes the whole line no record.
bool Fits(const nlohmann::json& value, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return value.is_string();
        case Kind::Real:
            return value.is_number();
        case Kind::Integer:
            return value.is_number_integer();
        case Kind::Object:
            return value.is_object();
    }
    return false;
}

// A record of the schema: an object whose known fields have their types (unknown fields are ignored).
bool IsRecord(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    for (const Column& column : kColumns) {
        auto field = record.find(column.name);
        // An absent field fails only when it is required; a present one must fit its kind either
        // way.
        if (field == record.end() ? column.required : !Fits(*field, column.kind)) return false;
    }
    return true;
}

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Must run straight after the call it judges, since sqlite3_errmsg describes the connection's
// latest call. Stepping reports success as DONE or ROW, the other calls as OK.
void Check(sqlite3* db, int result, const std::string& what) {
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

void Execute(sqlite3* db, const char* sql, const std::string& what) {
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), what);
}

Statement Prepare(sqlite3* db, const char* sql, const std::string& what) {
    sqlite3_stmt* statement = nullptr;
    // Throwing before the Statement takes ownership leaks nothing, because SQLite sets the pointer
    // to null when preparing fails.
    Check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), what);
    return Statement(statement, sqlite3_finalize);
}

// Expects a value that IsRecord has already matched to its kind, as the typed getters throw on a
// mismatch. A null pointer stands for an absent field and binds SQL NULL.
void Bind(sqlite3_stmt* insert, int index, const nlohmann::json* value, Kind kind) {
    if (!value) {
        sqlite3_bind_null(insert, index);
    } else if (kind == Kind::Text) {
        const auto& text = value->get_ref<const std::string&>();
        sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (kind == Kind::Real) {
        sqlite3_bind_double(insert, index, value->get<double>());
    } else if (kind == Kind::Integer) {
        sqlite3_bind_int64(insert, index, value->get<sqlite3_int64>());
    } else {
        std::string json = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // SQLITE_TRANSIENT makes SQLite copy the text at once; the local string is gone by the
        // time the row is inserted.
        sqlite3_bind_text(insert, index, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    }
}

SqlLoad LoadOne(sqlite3* db, sqlite3_stmt* forget, sqlite3_stmt* insert, const std::string& given) {
    if (std::string why = EventLogInput::Check(given); !why.empty())
        throw std::runtime_error("cannot read " + given + ": " + why);
    std::ifstream in(given);
    if (!in) throw std::runtime_error("cannot read " + given);
    // One name per file however it is given, so that loading it again replaces its rows.
    std::error_code error;
    std::string log = std::filesystem::weakly_canonical(given, error).string();
    if (error) log = given;
    sqlite3_reset(forget);
    sqlite3_bind_text(forget, 1, log.data(), static_cast<int>(log.size()), SQLITE_TRANSIENT);
    // The old rows go first, or the new ones would collide with them on the key (file, line). A
    // log given twice in one call therefore ends up in the table once.
    Check(db, sqlite3_step(forget), log);
    SqlLoad load{log};
    int number = 0;
    for (std::string line; EventLogInput::ReadLine(in, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto record = EventLogInput::Parse(line);
        if (record.is_discarded() || !IsRecord(record)) {
            ++load.skipped;
            continue;
        }
        // A statement that has been stepped must be reset before it takes new values. Resetting
        // keeps the old bindings, which is why absent fields are bound to NULL below.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, log.data(), static_cast<int>(log.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, number);
        int index = 3;
        for (const Column& column : kColumns) {
            auto field = record.find(column.name);
            Bind(insert, index++, field == record.end() ? nullptr : &*field, column.kind);
        }
        Check(db, sqlite3_step(insert), log + ":" + std::to_string(number));
        ++load.rows;
    }
    if (in.bad()) throw std::runtime_error("cannot read " + given);
    return load;
}

}  // namespace

std::vector<SqlLoad> LoadIntoSqlite(const std::vector<std::string>& logs, const std::string& database) {
    sqlite3* raw = nullptr;
    int opened = sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the result is checked, because SQLite usually returns a handle even when
    // opening fails, and that handle has to be closed as well as asked for its message.
    Database db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        throw std::runtime_error(database + ": " + (raw ? sqlite3_errmsg(raw) : "cannot be opened"));
    Execute(db.get(), kEventsTableSql, database);
    Execute(db.get(), "BEGIN", database);
    try {
        // Both statements live inside the try block, so an exception finalizes them before the
        // handler rolls back, and they are gone before the connection closes.
        Statement forget = Prepare(db.get(), "DELETE FROM events WHERE file = ?", database);
        Statement insert = Prepare(
            db.get(), "INSERT INTO events VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", database);
        std::vector<SqlLoad> loads;
        for (const auto& log : logs) loads.push_back(LoadOne(db.get(), forget.get(), insert.get(), log));
        forget.reset();
        insert.reset();
        Execute(db.get(), "COMMIT", database);
        return loads;
    } catch (...) {
        // The result is ignored so that the first error is the one that reaches the caller.
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
