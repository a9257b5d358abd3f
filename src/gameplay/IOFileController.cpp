/*
 * Reads and writes the text files of levels. The methods build their paths with PathOf, which
 * refuses a bad name before the disk is touched, so a refused name throws the same exception as a
 * failed read or write. Text read from the packaged folder is handed to SaveDataToFile, after
 * which HasPersistentData reports the copy.
 */
#include "gameplay/IOFileController.h"

#include <filesystem>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/File.h"
#include "engine/platform/WebRequest.h"

namespace {

void CheckName(const std::string& fileName) {
    std::filesystem::path name(fileName);
    bool escapes = name.empty() || name.is_absolute();
    // Pieces are compared whole: "songs/a" and "a..b" pass, while "songs/../a" is refused.
    for (const auto& piece : name) escapes = escapes || piece == "..";
    if (escapes) throw IOFileException("refused level file name \"" + fileName + "\"");
}

std::string WithoutByteOrderMark(std::string text) {
    // Left in place, the mark would stick to the first number of the file, and the parser would
    // skip that piece as not a number.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace

std::string IOFileController::PathOf(const std::string& folder, const std::string& fileName) {
    CheckName(fileName);
    return folder + "/" + fileName + ".txt";
}

std::string IOFileController::ReadDataFileInLocal(const std::string& fileName, bool isStreamingAsset) {
    std::string folder = isStreamingAsset ? Engine::Application::streamingAssetsPath()
                                          : Engine::Application::persistentDataPath();
    // The request reads relative paths from the packaged folder; give it the whole path.
    auto path = std::filesystem::absolute(PathOf(folder, fileName)).string();
    // A level is a few kilobytes of text: anything else there is refused before the request reads it.
    if (auto error = Engine::File::CheckReadable(path, Engine::FileLimits::kLevel))
        throw IOFileException("Cannot read " + path + ": " + error.message());
    auto request = Engine::WebRequest::Get(path);
    // Blocks the caller until the request is done; error() and text() are read only after this.
    request->Wait();
    if (!request->error().empty()) throw IOFileException(request->error());
    std::string text = WithoutByteOrderMark(request->text());
    // The copy only saves a later read; a disk that cannot take it (full) must not cost the level.
    if (isStreamingAsset) {
        try {
            SaveDataToFile(fileName, text);
        } catch (const IOFileException& e) {
            Engine::Debug::LogWarning(std::string("The level's copy is not kept: ") + e.what());
        }
    }
    return text;
}

std::string IOFileController::ReadDataPersistentData(const std::string& fileName) {
    auto path = PathOf(Engine::Application::persistentDataPath(), fileName);
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kLevel))
        throw IOFileException("Cannot read " + path + ": " + error.message());
    return WithoutByteOrderMark(std::string(bytes.begin(), bytes.end()));
}

void IOFileController::SaveDataToFile(const std::string& fileName, const std::string& data) {
    std::filesystem::path path = PathOf(Engine::Application::persistentDataPath(), fileName);
    // A folder that cannot be created is not reported here, because the write below then fails and
    // gives the error.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (auto error = Engine::File::WriteAtomically(path.string(), data))
        throw IOFileException("Cannot write " + path.string() + ": " + error.message());
}

bool IOFileController::HasPersistentData(const std::string& fileName) {
    std::error_code ignored;
    // A lookup that fails counts as no copy instead of throwing, but a refused name still throws
    // from PathOf.
    return std::filesystem::exists(PathOf(Engine::Application::persistentDataPath(), fileName), ignored);
}
