/*
 * Reads, writes, lists and deletes files, and encodes text with a pass phrase shared by the whole
 * process. Paths go through Resolve, which puts relative ones under the persistent data folder,
 * and both save methods end in one helper that makes the folder and replaces the file. The pass
 * phrase is loaded from a key file at its first use and then kept behind a mutex, so encoding and
 * decoding can share it between threads.
 */
#include "utils/FileUtilities.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"
#include "utils/Encryption.h"

namespace Quorvale::Utils {

namespace fs = std::filesystem;

namespace {

// The member name is also the name of the JSON field in the key file, so renaming it changes the
// file format.
struct KeyFile {
    std::string encypt_game_key;
};
MOLEHOP_JSON_RECORD(KeyFile, encypt_game_key)

std::mutex keyMutex;
// Empty until the key is set or read. Guarded by keyMutex.
std::optional<std::string> gameKey;

// A test's switch and key never reach the next test.
const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] {
        FileUtilities::IS_ENCYPT_GAME = true;
        std::lock_guard lock(keyMutex);
        gameKey.reset();
    });
    return true;
}();

std::string KeyFilePath() {
    return Engine::Application::configFilePath("MOLEHOP_ENCODING_KEY", "encoding-key.json");
}

// An unreadable file, bad JSON and an empty or absent key all end in the same exception type, so
// callers have one failure to handle. Each message names the file that was tried.
std::string ReadKeyFile() {
    std::string file = KeyFilePath();
    std::vector<std::uint8_t> bytes;
    if (Engine::File::ReadAllBytes(file, bytes, Engine::FileLimits::kSmallText))
        throw MissingEncodingKeyException("No ENCYPT_GAME_KEY is configured: cannot read " + file +
                                          " (MOLEHOP_ENCODING_KEY may name another file)");
    std::string text(bytes.begin(), bytes.end());
    std::string key;
    try {
        key = Engine::JsonUtility::FromJson<KeyFile>(text).encypt_game_key;
    } catch (const Engine::JsonException& e) {
        throw MissingEncodingKeyException("Cannot read the key file " + file + ": " + e.what());
    }
    if (key.empty()) throw MissingEncodingKeyException("The key file " + file + " holds no encypt_game_key");
    return key;
}

void MakeParentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent path, which needs no folder and must not be passed on
    // to create_directories.
    if (!parent.empty()) fs::create_directories(parent);
}

// Failures to make the folder or to write the file both surface as filesystem_error, so a returned
// path means the write succeeded.
std::string Write(std::span<const std::uint8_t> bytes, const std::string& path) {
    MakeParentFolder(path);
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto error = Engine::File::WriteAtomically(path, data))
        throw fs::filesystem_error("Cannot write the file", fs::path(path), error);
    return path;
}

}  // namespace

std::string FileUtilities::ENCYPT_GAME_KEY() {
    // The lock is held while the file is read, so threads that ask at the same time cause one
    // read. If reading throws, gameKey stays empty and the next call tries again.
    std::lock_guard lock(keyMutex);
    if (!gameKey) gameKey = ReadKeyFile();
    return *gameKey;
}

// Replaces a key that was already read. Once a key is set here, the key file is not consulted
// until the next static reset.
void FileUtilities::SetEncyptGameKey(std::string key) {
    std::lock_guard lock(keyMutex);
    gameKey = std::move(key);
}

std::string FileUtilities::GetWritableFolder() {
    return Engine::Application::persistentDataPath();
}

std::string FileUtilities::GetWritablePath(std::string_view relativeFilePath) {
    return GetWritableFolder() + "/" + std::string(relativeFilePath);
}

void FileUtilities::CreateDirectory(std::string_view folder) {
    fs::create_directories(GetWritablePath(folder));
}

std::string FileUtilities::Resolve(std::string_view path, bool isAbsolutePath) {
    return isAbsolutePath ? std::string(path) : GetWritablePath(path);
}

std::vector<std::uint8_t> FileUtilities::LoadFile(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return {};
    std::string path = Resolve(filePath, isAbsolutePath);
    // A missing file and a folder both give an empty result, the same as a file of zero bytes.
    // Only a file that exists but cannot be read throws.
    if (!fs::is_regular_file(path)) return {};
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kAudio))
        throw fs::filesystem_error("Cannot read the file", fs::path(path), error);
    return bytes;
}

std::vector<std::string> FileUtilities::GetFiles(std::string_view directoryPath, bool isAbsolutePath) {
    if (directoryPath.empty()) return {};
    std::string folder = Resolve(directoryPath, isAbsolutePath);
    if (!fs::is_directory(folder)) return {};
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool FileUtilities::IsFileExist(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    std::string path = Resolve(filePath, isAbsolutePath);
    // This query writes to the disk: the folder is made even when the answer is false, and failing
    // to make it throws.
    MakeParentFolder(path);
    return fs::exists(path) && !fs::is_directory(path);
}

std::string FileUtilities::SaveFile(std::span<const std::uint8_t> bytes, std::string_view filePath,
                                    bool isAbsolutePath, bool /*isSaveResource*/) {
    if (filePath.empty()) return "";
    return Write(bytes, Resolve(filePath, isAbsolutePath));
}

std::string FileUtilities::SaveFileOtherThread(std::span<const std::uint8_t> bytes,
                                               std::string_view filePath) {
    if (filePath.empty()) return "";
    return Write(bytes, std::string(filePath));
}

bool FileUtilities::DeleteFile(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    std::string path = Resolve(filePath, isAbsolutePath);
    // Folders are refused here because fs::remove would delete an empty one.
    if (!fs::exists(path) || fs::is_directory(path)) return false;
    return fs::remove(path);
}

std::string FileUtilities::EncodeData(std::string_view rawText) {
    // The switch is tested before the key is fetched, so with encoding off no key file is needed.
    if (!IS_ENCYPT_GAME) return std::string(rawText);
    return Encryption::Encrypt(rawText, ENCYPT_GAME_KEY());
}

std::string FileUtilities::DecodeData(std::string_view encodeText) {
    if (!IS_ENCYPT_GAME) return std::string(encodeText);
    // Decrypt can report true for the Base64 step and then false for the cipher, so one false must
    // stick. The plain text "abcd" is valid Base64 for 3 bytes, which is no whole 16-byte block:
    // the calls are true, then false, and "abcd" comes back unchanged. A missing key is not
    // covered by this and still throws.
    bool failed = false;
    std::string decoded = Encryption::Decrypt(encodeText, ENCYPT_GAME_KEY(), [&](bool ok) {
        if (!ok) failed = true;
    });
    return failed ? std::string(encodeText) : decoded;
}

}  // namespace Quorvale::Utils
