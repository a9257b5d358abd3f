#include "content/ContentNoteGenerator.h"

#include <stdexcept>

#include "content/BinaryContentFile.h"
#include "services/Development.h"

namespace Quorvale::Data {

namespace {

using Synth::BinaryContent::BinaryContentEvent;
using Synth::BinaryContent::BinaryContentFile;
using Synth::BinaryContent::BinaryContentTrack;
using ChannelEvent = Synth::BinaryContent::BinaryContentHelper::MidiChannelEvent;
using MetaEvent = Synth::BinaryContent::BinaryContentHelper::MidiMetaEvent;

// Notes held for at most this many ticks are taps.
constexpr std::uint64_t kLongestTapTicks = 86;

// The events in time order: the combined track, or the single track of a one-track file.
const std::vector<BinaryContentEvent*>* EventsInTimeOrder(BinaryContentFile& file) {
    if (BinaryContentTrack* combined = file.CombinedTrack()) return &combined->midiEvents;
    if (!file.tracks.empty()) return &file.tracks.front().midiEvents;
    return nullptr;
}

}  // namespace

Difficulty ContentNoteGenerator::GetSuitableDifficulty(std::uint8_t note) {
    for (std::size_t i = 0; i < lowestNotes.size(); ++i)
        if (lowestNotes[i] <= note && note <= highestNotes[i]) return static_cast<Difficulty>(i);
    return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(const std::any& source, Difficulty difficulty,
                                         const OnProgress& onProgress, const OnComplete& onComplete,
                                         const OnError& onError) {
    const std::vector<std::uint8_t>* bytes = nullptr;
    if (source.has_value()) {
        bytes = std::any_cast<std::vector<std::uint8_t>>(&source);
        if (!bytes) throw std::invalid_argument("Note generation needs the content as a byte array");
    }
    if (!bytes || bytes->empty()) {
        Development::Log("Trying to parse note data from empty MIDI content, stopping progress...",
                         Engine::LogType::Warning);
        if (onError) onError("MIDI file is empty");
        return;
    }

    BinaryContentFile file(*bytes);

    // One tempo for the whole song: the first tempo event of the tracks, else the default.
    auto tempos = file.getAllMidiEventsofType(ChannelEvent::None, MetaEvent::Tempo, false);
    if (!tempos.empty())
        file.SetMicroSecondsPerQuarterNote(std::get<std::uint32_t>(tempos.front()->Parameters[0]));
    // The division is read as ticks per quarter note whatever the header's time format says.
    const float secondsPerTick =
        static_cast<float>(file.MPQN) / 1000000 / static_cast<float>(file.mheader.deltaTicksPerQuarterNote);

    std::vector<NoteData> notes;
    std::array<std::vector<const BinaryContentEvent*>, 256> pending;
    if (const auto* events = EventsInTimeOrder(file)) {
        for (const BinaryContentEvent* event : *events) {
            if (event->midiMetaEvent != MetaEvent::None) continue;
            auto& starts = pending[event->parameter1];
            if (event->midiChannelEvent == ChannelEvent::Note_On) {
                starts.push_back(event);
                continue;
            }
            // An end without a pending start has nothing to close.
            if (event->midiChannelEvent != ChannelEvent::Note_Off || starts.empty()) continue;
            const BinaryContentEvent* start = starts.back();
            starts.pop_back();
            if (GetSuitableDifficulty(event->parameter1) != difficulty) continue;

            std::uint64_t startTick = start->deltaTimeFromStart;
            std::uint64_t length = event->deltaTimeFromStart - startTick;
            NoteData note;
            note.timeAppear = secondsPerTick * static_cast<float>(startTick);
            note.duration = length > kLongestTapTicks ? secondsPerTick * static_cast<float>(length) : 0.0f;
            note.nodeID = event->parameter1;
            note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
            note.stringIndex = event->parameter1 % 12;
            note.noteOrder = static_cast<std::int32_t>(notes.size());
            notes.push_back(note);
        }
    }

    if (onProgress) onProgress(1.0f, notes);
    if (onComplete) onComplete(notes);
}

}  // namespace Quorvale::Data
