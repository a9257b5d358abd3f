/*
 * Reads a content file under the streaming assets path and puts its notes in the engine log. Load
 * starts a coroutine that reads the bytes, waits a frame and hands them to LoadContent, which has
 * them decrypted and turned into notes. Notes come back through LogNotes and error messages
 * through a lambda, so both end in the log. A file that cannot be read arrives as zero bytes, just
 * like an empty one.
 */
#include "content/SampleReadContents.h"

#include <charconv>
#include <filesystem>

#include "content/Difficulty.h"
#include "content/NoteGeneration.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/LogType.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/platform/File.h"
#include "services/Development.h"

namespace Quorvale::Content {

namespace {

// The shortest digits that read back as the same float: 1.5f gives "1.5", where std::to_string
// would give "1.500000". std::to_chars writes no terminator, so the string is built from both
// pointers.
std::string PlainNumber(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

void LogNotes(const std::vector<Data::NoteData>& notes) {
    Engine::Debug::LogWarning("Here is the result of Content Tool");
    Engine::Debug::LogWarning(
        "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line "
        "index "
        "(max=5 line)");
    // Gathered into one string so the table is a single log entry; an empty list logs the heading
    // alone.
    std::string table = "ID\tIndex\t TimeAppear:";
    for (const Data::NoteData& note : notes) {
        table.append("\n").append(std::to_string(note.noteOrder));
        table.append("\t").append(std::to_string(note.stringIndex));
        table.append("\t").append(PlainNumber(note.timeAppear));
    }
    Engine::Debug::LogWarning(table);
}

}  // namespace

void SampleReadContents::Load() {
    std::string path = Engine::Application::streamingAssetsPath() + "/" + "Content_Sample.bin";
    Development::Log("Load Content In:" + path, Engine::LogType::Log);
    StartCoroutine(LoadFileForAndroid(path, [this](std::vector<std::uint8_t> bytes) {
        Engine::Debug::LogWarning("Size Of File:" + std::to_string(bytes.size()));
        LoadContent(bytes);
    }));
}

void SampleReadContents::LoadContent(const std::vector<std::uint8_t>& data) {
    Data::NoteGeneration::LoadFileContent(
        data, Data::Difficulty::Advanced, LogNotes,
        [](const std::string& message) { Engine::Debug::LogError("Error:" + message); });
}

std::optional<std::vector<std::uint8_t>> SampleReadContents::LoadFile(const std::string& filePath) {
    if (filePath.empty()) return std::nullopt;
    std::error_code error;
    // With the error code passed in, a failed lookup counts as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(filePath, error)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (Engine::File::ReadAllBytes(filePath, bytes, Engine::FileLimits::kLevel)) return std::nullopt;
    return bytes;
}

// Parameters are taken by value so the coroutine's frame owns them: the callback runs a frame
// later.
Engine::Routine SampleReadContents::LoadFileForAndroid(
    std::string path, std::function<void(std::vector<std::uint8_t>)> callback) {
    // The packaged folder is a plain folder on this host, so the file is read directly; a host whose
    // packaged data sits behind a request would fetch it here and wait for the request to finish.
    std::vector<std::uint8_t> bytes = LoadFile(path).value_or(std::vector<std::uint8_t>{});
    co_await Engine::NextFrame{};
    callback(std::move(bytes));
}

}  // namespace Quorvale::Content
