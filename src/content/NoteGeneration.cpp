/*
 * Joins decryption to note generation, passing the result or error message on to the caller's
 * callbacks and ignoring progress.
 */
#include "content/NoteGeneration.h"

#include <any>

#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"

namespace Quorvale::Data {

void NoteGeneration::LoadFileContent(
    Engine::Crypto::ByteView data, Difficulty difficulty,
    const std::function<void(const std::vector<NoteData>&)>& callbackNoteData,
    const std::function<void(const std::string&)>& errorLog) {
    // The generator's any_cast accepts only a std::vector<std::uint8_t>.
    std::any plain = Content::CryptoHelper::DeCryptContentFile(data);
    ContentNoteGenerator generator;
    generator.GenerateNotes(
        plain, difficulty, [](float, const std::vector<NoteData>&) {},
        [&](const std::vector<NoteData>& notes) {
            // Calling an empty std::function would throw, hence the test.
            if (callbackNoteData) callbackNoteData(notes);
        },
        [&](const std::string& message) {
            if (errorLog) errorLog(message);
        });
}

}  // namespace Quorvale::Data
