#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// A settings store that cannot do what was asked (folder not writable, disk full, locked by another
// process...). A corrupt store is not an error: it is moved aside and replaced.
class PlayerPrefsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key-value table in one SQLite file (write-ahead log; a rollback journal in the web build, see
// cmake/Web.cmake). Every write is its own committed transaction, so a value set survives the process
// being killed right after the call.
class PrefsStore {
public:
    using Value = std::variant<std::int64_t, double, std::string>;

    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void Write(std::string_view key, const Value& value);
    std::optional<Value> Read(std::string_view key);
    bool Contains(std::string_view key);
    void Erase(std::string_view key);
    void EraseAll();
    // Copies the log into the database file and syncs both to the disk (also against power loss).
    void Flush();

    const std::filesystem::path& file() const { return file_; }

private:
    struct Statements;

    void Open();
    void Close();
    void MoveAsideAndReopen(const std::string& reason);
    template <class F>
    auto Run(F&& operation);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
};

}  // namespace Engine
