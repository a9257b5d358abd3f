#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"

namespace Quorvale::Content {

// Diagnostic component: loads the packaged "Content_Sample.bin", generates its Advanced notes and writes
// them to the log. Nothing happens until something calls Load().
class SampleReadContents : public Engine::MonoBehaviour {
public:
    void Load();
    // Decrypts and generates the notes of `data` and logs them.
    void LoadContent(const std::vector<std::uint8_t>& data);
    // The bytes of the file at `filePath`; nothing when the path is empty or no file is there.
    static std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath);

private:
    // Fetches the file and hands its bytes (none when it cannot be read) to `callback`.
    Engine::Routine LoadFileForAndroid(std::string path,
                                       std::function<void(std::vector<std::uint8_t>)> callback);
};

}  // namespace Quorvale::Content
