#pragma once
#include <stdexcept>
#include <string>

// A level file that cannot be read or written.
class IOFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The level's text files, `<folder>/<fileName>.txt`, in the persistent or the packaged data folder.
// File names come from the catalogue, the player's own included: an absolute name or one with a ".."
// piece is refused, so that a name never reaches outside the two folders.
class IOFileController {
public:
    // Reads the file through the engine's file request and waits for it. From the packaged folder
    // (isStreamingAsset) it also leaves a copy in the persistent folder, but only when the read
    // succeeded: a failed read must not leave an empty copy that later rounds would take for the level.
    // A copy the disk cannot take is reported in the engine log; the text is given all the same.
    // IOFileException (the request's error text) when the read fails, or when the file is not a regular
    // file of a level's size.
    static std::string ReadDataFileInLocal(const std::string& fileName, bool isStreamingAsset);
    // The whole persistent file as text; a UTF-8 byte-order mark is dropped. IOFileException on failure.
    static std::string ReadDataPersistentData(const std::string& fileName);
    // Creates or replaces the persistent file with `data` (UTF-8, no byte-order mark) through a temporary
    // file renamed over it: a kill during the write leaves the old file or the new one, never a cut copy.
    static void SaveDataToFile(const std::string& fileName, const std::string& data);
    // Whether the persistent copy exists.
    static bool HasPersistentData(const std::string& fileName);
    // `<folder>/<fileName>.txt`.
    static std::string PathOf(const std::string& folder, const std::string& fileName);
};
