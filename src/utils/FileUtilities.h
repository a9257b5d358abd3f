#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvale::Utils {

// EncodeData or DecodeData was asked to encode while no pass phrase is configured.
class MissingEncodingKeyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files, by default relative to the persistent data folder, and the game's text encoding.
//
// Relative paths are resolved with the engine's persistent data folder (main thread); absolute paths
// and SaveFileOtherThread touch no engine facility and may run on any thread. Empty paths give the
// empty result; file-system failures throw std::filesystem::filesystem_error.
class FileUtilities {
public:
    // Whether EncodeData and DecodeData encode at all.
    static inline bool IS_ENCYPT_GAME = true;
    // The pass phrase of EncodeData and DecodeData: set by the host or a test, or else read once from
    // the "encypt_game_key" string of a JSON key file: the one MOLEHOP_ENCODING_KEY names, else
    // config/encoding-key.json beside the packaged data folder. MissingEncodingKeyException when
    // there is none.
    static std::string ENCYPT_GAME_KEY();
    static void SetEncyptGameKey(std::string key);

    static std::string GetWritableFolder();
    // The persistent data folder, "/", then the relative path.
    static std::string GetWritablePath(std::string_view relativeFilePath);
    static void CreateDirectory(std::string_view folder);

    // The whole file, or empty when it does not exist.
    static std::vector<std::uint8_t> LoadFile(std::string_view filePath, bool isAbsolutePath = false);
    // The full paths of the files directly in the folder, sorted; empty when it does not exist.
    static std::vector<std::string> GetFiles(std::string_view directoryPath, bool isAbsolutePath = false);
    // Makes the file's folder when it is missing, then tells whether the file exists.
    static bool IsFileExist(std::string_view filePath, bool isAbsolutePath = false);
    // Writes all bytes (replacing the file, making its folder) and returns the full path.
    // `isSaveResource` has no effect.
    static std::string SaveFile(std::span<const std::uint8_t> bytes, std::string_view filePath,
                                bool isAbsolutePath = false, bool isSaveResource = false);
    // SaveFile with an absolute path, for worker threads.
    static std::string SaveFileOtherThread(std::span<const std::uint8_t> bytes, std::string_view filePath);
    // True when the file existed and was deleted.
    static bool DeleteFile(std::string_view filePath, bool isAbsolutePath = false);

    // The encoded text under ENCYPT_GAME_KEY, or the text itself while IS_ENCYPT_GAME is false.
    static std::string EncodeData(std::string_view rawText);
    // The decoded text; the text itself when it cannot be decoded (written before encoding was on) or
    // while IS_ENCYPT_GAME is false.
    static std::string DecodeData(std::string_view encodeText);

private:
    static std::string Resolve(std::string_view path, bool isAbsolutePath);
};

}  // namespace Quorvale::Utils
