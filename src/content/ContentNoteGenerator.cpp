#include "content/ContentNoteGenerator.h"

#include <optional>
#include <stdexcept>

#include "content/BinaryContentFile.h"
#include "services/Development.h"

namespace Quorvale::Data {

namespace {

using Synth::BinaryContent::BinaryContentEvent;
using Synth::BinaryContent::BinaryContentEventList;
using Synth::BinaryContent::BinaryContentFile;
using Synth::BinaryContent::BinaryContentTrack;
using ChannelEvent = Synth::BinaryContent::BinaryContentHelper::MidiChannelEvent;
using MetaEvent = Synth::BinaryContent::BinaryContentHelper::MidiMetaEvent;

// Notes held for at most this many ticks are taps.
constexpr std::uint64_t kLongestTapTicks = 86;

// The events in time order: the combined track, or the single track of a one-track file.
const BinaryContentEventList* EventsInTimeOrder(BinaryContentFile& file) {
    if (BinaryContentTrack* combined = file.CombinedTrack()) return &combined->midiEvents;
    if (!file.tracks.empty()) return &file.tracks.front().midiEvents;
    return nullptr;
}

// The first tempo event of the tracks, if any.
std::optional<BinaryContentEvent> FirstTempo(const BinaryContentFile& file) {
    for (const BinaryContentTrack& track : file.tracks)
        for (BinaryContentEvent event : track.midiEvents)
            if (event.midiMetaEvent() == MetaEvent::Tempo) return event;
    return std::nullopt;
}

// GetSuitableDifficulty of every pitch.
std::array<Difficulty, 256> DifficultyTable() {
    std::array<Difficulty, 256> table;
    for (std::size_t pitch = 0; pitch < table.size(); ++pitch)
        table[pitch] = ContentNoteGenerator::GetSuitableDifficulty(static_cast<std::uint8_t>(pitch));
    return table;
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

    // One tempo for the whole song: the first tempo event of the tracks (track by track, in file order,
    // as getAllMidiEventsofType lists them), else the default.
    if (const auto tempo = FirstTempo(file))
        file.SetMicroSecondsPerQuarterNote(std::get<std::uint32_t>(tempo->Parameters(0)));
    // The division is read as ticks per quarter note whatever the header's time format says.
    const float secondsPerTick =
        static_cast<float>(file.MPQN) / 1000000 / static_cast<float>(file.mheader.deltaTicksPerQuarterNote);

    std::vector<NoteData> notes;
    if (const auto* events = EventsInTimeOrder(file)) {
        // Each note is a start and an end: at most half the events.
        notes.reserve(events->size() / 2);
        const auto difficultyOf = DifficultyTable();
        // Pending start ticks by pitch; the latest start closes first.
        std::array<std::vector<std::uint64_t>, 256> pending;
        for (const BinaryContentEvent event : *events) {
            // Meta events have neither kind.
            const ChannelEvent kind = event.midiChannelEvent();
            const std::uint8_t pitch = event.parameter1();
            auto& starts = pending[pitch];
            if (kind == ChannelEvent::Note_On) {
                starts.push_back(event.deltaTimeFromStart());
                continue;
            }
            // An end without a pending start has nothing to close.
            if (kind != ChannelEvent::Note_Off || starts.empty()) continue;
            const std::uint64_t startTick = starts.back();
            starts.pop_back();
            if (difficultyOf[pitch] != difficulty) continue;

            const std::uint64_t length = event.deltaTimeFromStart() - startTick;
            NoteData& note = notes.emplace_back();
            note.timeAppear = secondsPerTick * static_cast<float>(startTick);
            note.duration = length > kLongestTapTicks ? secondsPerTick * static_cast<float>(length) : 0.0f;
            note.nodeID = pitch;
            note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
            note.stringIndex = pitch % 12;
            note.noteOrder = static_cast<std::int32_t>(notes.size() - 1);
        }
    }

    if (onProgress) onProgress(1.0f, notes);
    if (onComplete) onComplete(notes);
}

}  // namespace Quorvale::Data
