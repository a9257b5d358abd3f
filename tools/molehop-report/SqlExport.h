#pragma once
#include <string>
#include <vector>

// Loads event logs into an SQLite database, one row of the table "events" a record (README, "The event
// log"). A log loaded again replaces its rows: "file" is its canonical path, (file, line) the key.
struct SqlLoad {
    std::string file;
    int rows = 0;
    int skipped = 0;  // lines that are not records of the schema
};

// The table, as created in a new database.
extern const char* const kEventsTableSql;

// Loads every log in one transaction. Throws std::runtime_error with a message that names the database
// or the log that cannot be used; the database is then left as it was.
std::vector<SqlLoad> LoadIntoSqlite(const std::vector<std::string>& logs, const std::string& database);
