#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/Difficulty.h"
#include "content/INoteGenerator.h"
#include "content/NoteData.h"

namespace Quorvale::Data {

// Turns decrypted song content into the notes of one difficulty: note starts are paired with their ends
// and the notes whose pitch falls in the difficulty's band are kept, timed in seconds.
class ContentNoteGenerator : public INoteGenerator {
public:
    using OnProgress = std::function<void(float progress, const std::vector<NoteData>& notes)>;
    using OnComplete = std::function<void(const std::vector<NoteData>& notes)>;
    using OnError = std::function<void(const std::string& message)>;

    // Pitch bands by difficulty value.
    static constexpr std::array<std::uint8_t, 5> lowestNotes{60, 72, 84, 96, 120};
    static constexpr std::array<std::uint8_t, 5> highestNotes{64, 76, 88, 102, 124};

    // The first band holding `note`; Easy for a pitch outside every band.
    static Difficulty GetSuitableDifficulty(std::uint8_t note);

    // `source` holds the decrypted file as a std::vector<std::uint8_t>, or nothing. Empty content goes
    // to `onError` ("MIDI file is empty"); a source of another type throws std::invalid_argument; a file
    // that does not load throws BinaryContentLoadError. Every callback may be empty and runs before
    // this returns. The notes come in the order they end.
    virtual void GenerateNotes(const std::any& source, Difficulty difficulty, const OnProgress& onProgress,
                               const OnComplete& onComplete, const OnError& onError);
};

}  // namespace Quorvale::Data
