#include "content/BinaryContentFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "content/BinaryContentLoadError.h"
#include "content/TrackParser.h"

namespace Quorvale::Synth::BinaryContent {

namespace {

using ChannelEvent = BinaryContentHelper::MidiChannelEvent;
using MetaEvent = BinaryContentHelper::MidiMetaEvent;
using Bytes = std::span<const std::uint8_t>;

// Sequential big-endian reads over the whole input, for the chunk headers.
class ChunkReader {
public:
    explicit ChunkReader(Bytes bytes) : bytes_(bytes) {}

    // Up to four bytes as text; fewer when the input ends (they then never match a chunk id).
    std::string_view Id() {
        std::size_t n = std::min<std::size_t>(4, bytes_.size() - pos_);
        std::string_view id(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return id;
    }
    std::uint32_t U16(const char* what) { return static_cast<std::uint32_t>(Take(2, what)); }
    std::uint32_t U32(const char* what) { return static_cast<std::uint32_t>(Take(4, what)); }
    // The next `length` bytes, all of which must be present.
    Bytes Block(std::size_t length, const std::string& what) {
        if (length > bytes_.size() - pos_) {
            throw std::out_of_range(what + " is truncated: " + std::to_string(length) + " bytes announced, " +
                                    std::to_string(bytes_.size() - pos_) + " present");
        }
        Bytes block = bytes_.subspan(pos_, length);
        pos_ += length;
        return block;
    }

private:
    std::uint64_t Take(std::size_t n, const char* what) {
        if (n > bytes_.size() - pos_)
            throw std::out_of_range(std::string("Unexpected end of content in ") + what);
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < n; ++k) value = (value << 8) | bytes_[pos_ + k];
        pos_ += n;
        return value;
    }

    Bytes bytes_;
    std::size_t pos_ = 0;
};

template <class T>
void AppendMissing(std::vector<T>& to, const std::vector<T>& from) {
    for (const T& value : from)
        if (std::find(to.begin(), to.end(), value) == to.end()) to.push_back(value);
}

}  // namespace

BinaryContentFile::BinaryContentFile(std::span<const std::uint8_t> byteArray) {
    try {
        Load(byteArray);
    } catch (...) {
        throw BinaryContentLoadError();
    }
}

void BinaryContentFile::Load(std::span<const std::uint8_t> bytes) {
    ChunkReader reader(bytes);
    if (reader.Id() != "MThd") throw std::runtime_error("Not a valid midi file!");
    reader.U32("the header length");
    mheader.setMidiFormat(static_cast<int>(reader.U16("the header format")));
    auto trackCount = static_cast<std::int16_t>(reader.U16("the header track count"));
    if (trackCount < 0) throw std::runtime_error("Negative track count " + std::to_string(trackCount));
    std::uint32_t division = reader.U16("the header division");
    mheader.deltaTicksPerQuarterNote = static_cast<std::int32_t>(division & 0x7FFF);
    mheader.TimeFormat = (division & 0x8000) ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                             : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

    // The first block holds as many events as a sample of the tracks promises, at most one for every 4
    // bytes (so that a sample that misleads costs no more than twice the input); the blocks after it,
    // sized from the bytes left, take any rest. One block for all of the events is the fewest steps
    // in which their memory can be had from the system.
    store_ = std::make_unique<detail::EventStore>(
        std::min(detail::TrackParser::EstimateEvents(bytes, 14), bytes.size() / 4));
    // Tracks are made as they are read: a count in the header claims no memory before its chunks exist.
    for (int t = 0; t < trackCount; ++t) {
        if (reader.Id() != "MTrk") throw std::runtime_error("Invalid track!");
        auto length = static_cast<std::int32_t>(reader.U32("a track length"));
        if (length < 0) throw std::runtime_error("Negative track length " + std::to_string(length));
        Bytes data = reader.Block(static_cast<std::size_t>(length), "Track " + std::to_string(t));
        detail::TrackParser(data, bytes.data() + bytes.size(), t, tracks.emplace_back(), *store_).Run();
    }
    detail::TrackParser::Finish(*store_);
    const auto starts = store_->TrackStarts();
    for (std::size_t t = 0; t < tracks.size(); ++t)
        tracks[t].midiEvents = BinaryContentEventList(*store_, starts[t], starts[t + 1] - starts[t]);
}

void BinaryContentFile::SetMicroSecondsPerQuarterNote(std::uint32_t value) {
    if (value == 0) throw std::invalid_argument("A tempo of 0 microseconds per quarter note");
    MPQN = value;
    BPM = 60000000u / value;
}

BinaryContentTrack* BinaryContentFile::CombinedTrack() {
    if (!combinedTrack) CombineTracks();
    return combinedTrack ? &*combinedTrack : nullptr;
}

void BinaryContentFile::CombineTracks() {
    if (tracks.size() < 2) return;
    BinaryContentTrack combined;
    combined.programs.clear();
    combined.drumPrograms.clear();
    for (const BinaryContentTrack& track : tracks) {
        AppendMissing(combined.programs, track.programs);
        AppendMissing(combined.drumPrograms, track.drumPrograms);
        combined.notesPlayed += track.notesPlayed;
    }
    store_->Combine();
    combined.midiEvents = BinaryContentEventList(*store_);
    // The combined deltas add up to the tick of the last event.
    if (!combined.midiEvents.empty()) combined.totalTime = (*store_)[store_->CombinedOrder().back()].tick;
    combinedTrack = std::move(combined);
}

std::vector<BinaryContentEvent> BinaryContentFile::getAllMidiEventsofType(ChannelEvent eventChannelType,
                                                                          MetaEvent eventMetaType,
                                                                          bool isRequireOriginal) {
    std::vector<BinaryContentEvent> found;
    auto collect = [&](const BinaryContentTrack& track) {
        for (BinaryContentEvent event : track.midiEvents)
            if (event.midiChannelEvent() == eventChannelType && event.midiMetaEvent() == eventMetaType)
                found.push_back(event);
    };
    if (!combinedTrack || isRequireOriginal) {
        for (const BinaryContentTrack& track : tracks) collect(track);
    } else {
        collect(*combinedTrack);
    }
    return found;
}

std::uint32_t BinaryContentFile::ReadDeltaTime(std::span<const std::uint8_t> data, int currentIndex,
                                               std::uint16_t& numOfBytes) {
    if (currentIndex < 0)
        throw std::out_of_range("A delta time at byte " + std::to_string(currentIndex) + " of its track");
    std::size_t taken = 0;
    std::uint32_t value =
        detail::TrackParser::DecodeVarInt(data, static_cast<std::size_t>(currentIndex), taken);
    numOfBytes = static_cast<std::uint16_t>(taken);
    return value;
}

}  // namespace Quorvale::Synth::BinaryContent
