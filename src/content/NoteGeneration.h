#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/Difficulty.h"
#include "content/NoteData.h"
#include "engine/platform/Crypto.h"

namespace Quorvale::Data {

class NoteGeneration {
public:
    // Decrypts a stored content file and generates its notes at `difficulty`. The notes go to
    // `callbackNoteData`, an error message (such as empty content) to `errorLog`; either may be empty.
    // A decryption failure (Engine::Crypto::CryptoError) or a file that does not load
    // (BinaryContentLoadError) is thrown to the caller.
    static void LoadFileContent(Engine::Crypto::ByteView data, Difficulty difficulty,
                                const std::function<void(const std::vector<NoteData>&)>& callbackNoteData,
                                const std::function<void(const std::string&)>& errorLog);
};

}  // namespace Quorvale::Data
