// Fuzz target of the content reader and the note generator: aborts when an invariant breaks.
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "content/BinaryContentFile.h"
#include "content/BinaryContentLoadError.h"
#include "content/ContentNoteGenerator.h"
#include "services/Development.h"

using namespace Quorvale::Synth::BinaryContent;
using namespace Quorvale::Data;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Every value an event computes on request reads only bytes of its file.
void CheckParameters(const BinaryContentEvent& event) {
    volatile std::uint8_t sink = 0;
    for (std::size_t i = 0; i < BinaryContentEvent::kParameterCount; ++i) {
        BinaryContentEvent::Parameter value = event.Parameters(i);
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            Require(text->size() <= 255);
            for (char c : *text) sink = sink + static_cast<std::uint8_t>(c);
        } else if (const auto* data = std::get_if<std::span<const std::uint8_t>>(&value)) {
            Require(data->size() <= 255);
            for (std::uint8_t b : *data) sink = sink + b;
        }
    }
}

// What every loaded file must satisfy: the combined track holds every event once, in time order, and
// the tracks see the same combined deltas on the same events.
void CheckFile(BinaryContentFile& file) {
    std::size_t eventCount = 0;
    for (const auto& track : file.tracks) {
        eventCount += track.midiEvents.size();
        Require(!track.programs.empty() && track.programs.front() == 0);
        std::uint64_t ticks = 0;
        for (BinaryContentEvent event : track.midiEvents) {
            CheckParameters(event);
            Require(event.sampleTime() == event.deltaTime());
            ticks += event.deltaTime();
            Require(event.deltaTimeFromStart() == ticks);
        }
        Require(track.totalTime == ticks);
    }
    if (BinaryContentTrack* combined = file.CombinedTrack()) {
        Require(file.tracks.size() >= 2);
        Require(combined->midiEvents.size() == eventCount);
        std::vector<bool> seen(eventCount);
        std::vector<BinaryContentEvent> byIndex;
        for (const auto& track : file.tracks)
            byIndex.insert(byIndex.end(), track.midiEvents.begin(), track.midiEvents.end());
        // Ordered by the events' 32-bit ticks, equal ticks in track then file order.
        std::uint64_t previous = 0;
        std::uint64_t total = 0;
        for (BinaryContentEvent event : combined->midiEvents) {
            Require(event.index() < eventCount && !seen[event.index()]);
            seen[event.index()] = true;
            const std::uint64_t key =
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(event.deltaTimeFromStart())) << 32 |
                event.index();
            Require(key >= previous);
            previous = key;
            total += event.sampleTime();
            Require(byIndex[event.index()] == event &&
                    byIndex[event.index()].sampleTime() == event.sampleTime());
        }
        Require(total == combined->totalTime);
    } else {
        Require(file.tracks.size() < 2);
    }
    file.getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent::Note_On,
                                BinaryContentHelper::MidiMetaEvent::None, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Development::SetActiveLog(false);
    std::vector<std::uint8_t> bytes(data, data + size);
    try {
        BinaryContentFile file(bytes);
        CheckFile(file);
    } catch (const BinaryContentLoadError& error) {
        Require(!error.causeMessage().empty());
    }

    // The difficulty comes from the last byte, so that the file's own bytes keep their meaning.
    auto difficulty = static_cast<Difficulty>(size ? data[size - 1] % 5 : 0);
    bool completed = false;
    try {
        ContentNoteGenerator().GenerateNotes(
            std::any(std::move(bytes)), difficulty, nullptr,
            [&](const std::vector<NoteData>& notes) {
                completed = true;
                for (std::size_t i = 0; i < notes.size(); ++i) {
                    Require(notes[i].noteOrder == static_cast<std::int32_t>(i));
                    Require(ContentNoteGenerator::GetSuitableDifficulty(
                                static_cast<std::uint8_t>(notes[i].nodeID)) == difficulty);
                    Require((notes[i].type == NoteDataType::Multi) == (notes[i].duration > 0));
                }
            },
            [&](const std::string&) { completed = true; });
        Require(completed);
    } catch (const BinaryContentLoadError&) {
    } catch (const std::invalid_argument&) {  // a tempo of 0
    }
    return 0;
}
