#pragma once
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Severity of an engine log line, in the familiar engines' order.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(LogType type);

// Receives every engine log line. Write may be called from any thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogType type, std::string_view message) = 0;
};

// Standard output for information, standard error for warnings and errors.
class ConsoleSink final : public LogSink {
public:
    void Write(LogType type, std::string_view message) override;
};

// Appends "<type>: <message>" lines to a file.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogType type, std::string_view message) override;
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory, for tests.
class CaptureSink final : public LogSink {
public:
    struct Entry {
        LogType type;
        std::string message;
    };

    void Write(LogType type, std::string_view message) override;
    std::vector<Entry> entries() const;
    // Lines that contain `text`, optionally of one type only.
    int Count(std::string_view text, const LogType* type = nullptr) const;
    int Count(std::string_view text, LogType type) const { return Count(text, &type); }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The engine log: always written, to every attached sink.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void Write(LogType type, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Leaves only the console sink (the start-up state).
    static void ResetSinks();
};

// Runs a game callback so that it never takes the frame down: a throw is logged and the caller goes on.
// `what` names the callback in the line logged for a throw that is not an exception.
template <class F>
void SafeCall(F&& callback, const char* what = "A callback") {
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError(std::string(what) + " threw something that is not an exception");
    }
}

}  // namespace Engine
