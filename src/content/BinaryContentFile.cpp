#include "content/BinaryContentFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "content/BinaryContentLoadError.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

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

// The variable-length quantity at `at`: up to 4 bytes, 7 bits each, the last with its top bit clear.
// Unless `Checked`, the 4 bytes from `at` must be present. `taken` receives the bytes it took.
template <bool Checked>
std::uint32_t DecodeVarInt(Bytes data, std::size_t at, std::size_t& taken) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if constexpr (Checked) {
            if (at + k >= data.size())
                throw std::out_of_range("A delta time reaches past the end of its track (byte " +
                                        std::to_string(at + k) + " of " + std::to_string(data.size()) + ")");
        }
        std::uint8_t b = data[at + k];
        value = value * 128 + (b & 0x7F);
        if (!(b & 0x80)) {
            taken = k + 1;
            return value;
        }
    }
    throw std::runtime_error("Invalid Var Int");
}

}  // namespace

namespace detail {

// The data bytes of the meta events, copied out of the input (the file keeps nothing else of it),
// and which event each run belongs to: the events point at their data once all are read, as the
// copies may still move until then.
struct MetaPayloads {
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::size_t, std::size_t>> eventAndOffset;
};

// Reads the events of one track buffer, in one pass.
class TrackParser {
public:
    TrackParser(Bytes data, int trackIndex, BinaryContentTrack& track,
                std::vector<BinaryContentEvent>& events, MetaPayloads& payloads)
        : data_(data), trackIndex_(trackIndex), track_(track), events_(events), payloads_(payloads) {}

    // Points every meta event read at its data, once the events and the copies stay where they are.
    static void AttachPayloads(std::vector<BinaryContentEvent>& events,
                               const std::vector<std::uint8_t>& bytes,
                               const std::vector<std::pair<std::size_t, std::size_t>>& eventAndOffset) {
        for (auto [event, offset] : eventAndOffset) events[event].payload_ = bytes.data() + offset;
    }

    void Run() {
        const std::size_t n = data_.size();
        std::size_t i = 0;
        while (i < n) {
            BinaryContentEvent& event = events_.emplace_back();
            // A channel message takes at most 7 bytes (a 4-byte delta, the status, 2 data bytes): far
            // enough from the end, its bytes are read without a check each.
            i = i + kLongestChannelMessage <= n ? ReadEvent<false>(i, event) : ReadEvent<true>(i, event);
        }
        // The sum of the events' delta times, which is where the running tick ends.
        track_.totalTime = tick_;
    }

private:
    static constexpr std::size_t kLongestChannelMessage = 7;

    // Reads the event at `i` into `event`; returns the index where the next one starts. Unless
    // `Checked`, the bytes from i to i + 6 must be present.
    template <bool Checked>
    std::size_t ReadEvent(std::size_t i, BinaryContentEvent& event) {
        std::size_t k;
        std::uint32_t delta = ReadDelta<Checked>(i, k);
        event.sampleTime = event.deltaTime = delta;
        tick_ += delta;
        event.deltaTimeFromStart = tick_;

        std::uint8_t b = At<Checked>(i + k);
        std::size_t s;
        if (b >= 0x80) {
            status_ = b;
            channel_ = BinaryContentFile::GetChannel(b);
            s = i + k;
        } else {
            // Running status: the byte at i + k is already data.
            if (status_ == 0) [[unlikely]]
                NoStatus();
            s = i + k - 1;
        }
        if (status_ >= 0xF0) [[unlikely]] {
            if (status_ == 0xFF) return ReadMeta(s, event);
            return SkipSystemMessage(s);
        }
        return ReadChannelMessage<Checked>(s, event);
    }

    template <bool Checked>
    std::size_t ReadChannelMessage(std::size_t s, BinaryContentEvent& event) {
        event.channel = channel_;
        switch (status_ >> 4) {
            case 0x8:
            case 0x9:
                event.parameter1 = At<Checked>(s + 1);
                event.parameter2 = At<Checked>(s + 2);
                if (status_ >= 0x90) {
                    ++track_.notesPlayed;
                    event.midiChannelEvent =
                        event.parameter2 != 0 ? ChannelEvent::Note_On : ChannelEvent::Note_Off;
                } else {
                    event.midiChannelEvent = ChannelEvent::Note_Off;
                }
                return s + 3;
            case 0xA:
                event.midiChannelEvent = ChannelEvent::Note_Aftertouch;
                event.parameter1 = At<Checked>(s + 1);
                event.parameter2 = At<Checked>(s + 2);
                return s + 3;
            case 0xB:
                event.midiChannelEvent = ChannelEvent::Controller;
                event.parameter1 = At<Checked>(s + 1);
                event.parameter2 = At<Checked>(s + 2);
                return s + 3;
            case 0xC: {
                event.midiChannelEvent = ChannelEvent::Program_Change;
                event.parameter1 = At<Checked>(s + 1);
                AddProgram(event.parameter1);
                return s + 2;
            }
            case 0xD:
                event.midiChannelEvent = ChannelEvent::Channel_Aftertouch;
                event.parameter1 = At<Checked>(s + 1);
                return s + 2;
            default:  // 0xE
                event.midiChannelEvent = ChannelEvent::Pitch_Bend;
                event.parameter1 = At<Checked>(s + 1);
                event.parameter2 = At<Checked>(s + 2);
                return s + 3;
        }
    }

    // Program changes are few: kept out of the event loop, which stays small enough to inline.
    [[gnu::noinline]] void AddProgram(std::uint8_t program) {
        auto& list = channel_ == 9 ? track_.drumPrograms : track_.programs;
        if (std::find(list.begin(), list.end(), program) == list.end()) list.push_back(program);
    }

    [[noreturn, gnu::noinline]] void NoStatus() const {
        throw std::runtime_error("Track " + std::to_string(trackIndex_) + " starts without a status byte");
    }

    // System messages carry no length that is used: skip through the first 0xF7 from the status on.
    std::size_t SkipSystemMessage(std::size_t s) {
        auto from = data_.begin() + static_cast<std::ptrdiff_t>(s);
        auto end = std::find(from, data_.end(), std::uint8_t{0xF7});
        if (end == data_.end()) {
            throw std::runtime_error("System message at byte " + std::to_string(s) + " of track " +
                                     std::to_string(trackIndex_) + " has no end byte (0xF7)");
        }
        return static_cast<std::size_t>(end - data_.begin()) + 1;
    }

    // Meta events: the type at s + 1, a single length byte at s + 2, the data from s + 3. The event
    // keeps where its data starts and the length byte; its values are read from there on request, so
    // every byte a value takes is checked here.
    std::size_t ReadMeta(std::size_t s, BinaryContentEvent& event) {
        std::uint8_t type = At<true>(s + 1);
        MetaEvent meta = MetaKind(type);
        // An unrecognised type advances by the status byte only.
        if (meta == MetaEvent::None) return s + 1;
        event.midiMetaEvent = meta;
        std::uint8_t length = At<true>(s + 2);
        std::size_t next = s + 3 + length;
        switch (meta) {
            case MetaEvent::Text_Event:
            case MetaEvent::Copyright_Notice:
            case MetaEvent::Sequence_Or_Track_Name:
                event.parameter1 = length;
                SetPayload(event, s + 3, length, length);
                if (meta == MetaEvent::Sequence_Or_Track_Name)
                    track_.trackName = std::string(Text(s + 3, length));
                return next;
            case MetaEvent::Instrument_Name:
            case MetaEvent::Cue_Point:
            case MetaEvent::Sequencer_Specific_Event:
                SetPayload(event, s + 3, length, length);
                return next;
            case MetaEvent::Lyric_Text:
                SetPayload(event, s + 3, length, length);
                track_.lyricText = std::string(Text(s + 3, length));
                return next;
            case MetaEvent::Marker_Text:
                SetPayload(event, s + 3, length, length);
                track_.markerText = std::string(Text(s + 3, length));
                return next;
            case MetaEvent::Midi_Channel_Prefix_Assignment:
                event.parameter1 = length;
                SetPayload(event, s + 3, 1, length, Check::Bytes);
                return s + 4;
            case MetaEvent::End_of_Track:
                return s + 3;
            case MetaEvent::Tempo:
                SetPayload(event, s + 3, 3, length, Check::Bytes);
                return s + 6;
            case MetaEvent::Smpte_Offset:
            case MetaEvent::Time_Signature:
            case MetaEvent::Key_Signature:
                SetPayload(event, s + 3, std::min<std::size_t>(length, 4), length, Check::Bytes);
                return next;
            default:  // Sequence_Number
                return next;
        }
    }

    // Keeps the event's data: the `used` bytes from `from`, which must all be present. Texts and byte
    // arrays are checked as one range (a failure names their last byte), values byte by byte (a
    // failure names the first byte missing). Data of no bytes may start past the end.
    enum class Check { Range, Bytes };
    void SetPayload(BinaryContentEvent& event, std::size_t from, std::size_t used, std::uint8_t length,
                    Check check = Check::Range) const {
        if (used > 0 && from + used > data_.size())
            PastTheEnd(check == Check::Range ? from + used - 1 : std::max(from, data_.size()));
        event.payloadLength_ = length;
        if (used == 0) return;
        payloads_.eventAndOffset.emplace_back(events_.size() - 1, payloads_.bytes.size());
        payloads_.bytes.insert(payloads_.bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(from),
                               data_.begin() + static_cast<std::ptrdiff_t>(from + used));
    }

    static MetaEvent MetaKind(std::uint8_t type) {
        switch (type) {
            case 0x00:
                return MetaEvent::Sequence_Number;
            case 0x01:
                return MetaEvent::Text_Event;
            case 0x02:
                return MetaEvent::Copyright_Notice;
            case 0x03:
                return MetaEvent::Sequence_Or_Track_Name;
            case 0x04:
                return MetaEvent::Instrument_Name;
            case 0x05:
                return MetaEvent::Lyric_Text;
            case 0x06:
                return MetaEvent::Marker_Text;
            case 0x07:
                return MetaEvent::Cue_Point;
            case 0x20:
                return MetaEvent::Midi_Channel_Prefix_Assignment;
            case 0x2F:
                return MetaEvent::End_of_Track;
            case 0x51:
                return MetaEvent::Tempo;
            case 0x54:
                return MetaEvent::Smpte_Offset;
            case 0x58:
                return MetaEvent::Time_Signature;
            case 0x59:
                return MetaEvent::Key_Signature;
            case 0x7F:
                return MetaEvent::Sequencer_Specific_Event;
            default:
                return MetaEvent::None;
        }
    }

    template <bool Checked>
    std::uint32_t ReadDelta(std::size_t i, std::size_t& k) {
        // The loop in Run only starts an event where a byte is left; most deltas take that one byte.
        std::uint8_t b = data_[i];
        if (b < 0x80) [[likely]] {
            k = 1;
            return b;
        }
        return DecodeVarInt<Checked>(data_, i, k);
    }

    template <bool Checked>
    std::uint8_t At(std::size_t x) const {
        if constexpr (Checked) {
            if (x >= data_.size()) [[unlikely]]
                PastTheEnd(x);
        }
        return data_[x];
    }
    std::string_view Text(std::size_t from, std::size_t length) const {
        return {reinterpret_cast<const char*>(data_.data()) + std::min(from, data_.size()), length};
    }
    [[noreturn]] void PastTheEnd(std::size_t x) const {
        throw std::out_of_range("An event of track " + std::to_string(trackIndex_) +
                                " reaches past its end (byte " + std::to_string(x) + " of " +
                                std::to_string(data_.size()) + ")");
    }

    Bytes data_;
    int trackIndex_;
    BinaryContentTrack& track_;
    std::vector<BinaryContentEvent>& events_;
    MetaPayloads& payloads_;
    std::uint8_t status_ = 0;
    std::uint8_t channel_ = 0;
    std::uint64_t tick_ = 0;
};

}  // namespace detail

namespace {

// Asks the kernel to back the whole 2 MB pages inside a large, still untouched block with huge pages:
// a 10 MB file holds tens of MB of events, and their first writing otherwise takes one page fault for
// every 4 KB. Only a hint: where huge pages are not offered, the block is used as it is.
void AdviseHugePages([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

template <class T>
void AppendMissing(std::vector<T>& to, const std::vector<T>& from) {
    for (const T& value : from)
        if (std::find(to.begin(), to.end(), value) == to.end()) to.push_back(value);
}

// Sorts `keys` by their upper 32 bits (an absolute tick), keeping the order of keys of equal tick: a
// stable radix sort of only the bits the largest tick uses, in as few passes of at most 11 bits as
// those need, all counted in one read. Its cost does not depend on how many tracks are interleaved nor
// on whether a track's ticks wrap around.
void SortByTick(std::vector<std::uint64_t>& keys) {
    constexpr int kMaxDigitBits = 11;
    std::uint32_t usedBits = 0;
    for (std::uint64_t key : keys) usedBits |= static_cast<std::uint32_t>(key >> 32);
    const int bits = std::bit_width(usedBits);
    if (bits == 0) return;
    const int passes = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
    const int digitBits = (bits + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << digitBits;
    const std::uint64_t mask = buckets - 1;

    std::vector<std::size_t> starts(static_cast<std::size_t>(passes) * buckets, 0);
    for (std::uint64_t key : keys)
        for (int p = 0; p < passes; ++p) ++starts[p * buckets + ((key >> (32 + p * digitBits)) & mask)];
    for (int p = 0; p < passes; ++p) {
        std::size_t* count = starts.data() + p * buckets;
        std::size_t sum = 0;
        for (std::size_t b = 0; b < buckets; ++b) sum += std::exchange(count[b], sum);
    }
    // A track's ticks rise slowly, so neighbouring keys mostly share a bucket: its next place stays in
    // a register until the bucket changes, rather than each key waiting on the last one's count.
    std::vector<std::uint64_t> sorted;
    sorted.reserve(keys.size());
    AdviseHugePages(sorted.data(), sorted.capacity() * sizeof(std::uint64_t));
    sorted.resize(keys.size());
    for (int p = 0; p < passes; ++p) {
        std::size_t* next = starts.data() + p * buckets;
        const int shift = 32 + p * digitBits;
        std::uint64_t bucket = 0;
        std::size_t at = next[0];
        for (std::uint64_t key : keys) {
            if (std::uint64_t digit = (key >> shift) & mask; digit != bucket) {
                next[bucket] = at;
                at = next[digit];
                bucket = digit;
            }
            sorted[at++] = key;
        }
        keys.swap(sorted);
    }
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

    // One block holds the events of every track. A note event takes four or five bytes, so a quarter of
    // the input is a close estimate; the tracks point at their events once all are read, as the block
    // may still grow until then.
    events_.reserve(bytes.size() / 4 + 16);
    AdviseHugePages(events_.data(), events_.capacity() * sizeof(BinaryContentEvent));
    detail::MetaPayloads payloads;
    std::vector<std::size_t> firstEvents;
    // Tracks are made as they are read: a count in the header claims no memory before its chunks exist.
    for (int t = 0; t < trackCount; ++t) {
        if (reader.Id() != "MTrk") throw std::runtime_error("Invalid track!");
        auto length = static_cast<std::int32_t>(reader.U32("a track length"));
        if (length < 0) throw std::runtime_error("Negative track length " + std::to_string(length));
        Bytes data = reader.Block(static_cast<std::size_t>(length), "Track " + std::to_string(t));

        firstEvents.push_back(events_.size());
        detail::TrackParser(data, t, tracks.emplace_back(), events_, payloads).Run();
    }
    firstEvents.push_back(events_.size());
    // The copies move into the file whole: their bytes stay where they are.
    payloads_ = std::move(payloads.bytes);
    detail::TrackParser::AttachPayloads(events_, payloads_, payloads.eventAndOffset);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        auto& pointers = tracks[t].midiEvents;
        pointers.reserve(firstEvents[t + 1] - firstEvents[t]);
        AdviseHugePages(pointers.data(), pointers.capacity() * sizeof(BinaryContentEvent*));
        pointers.resize(firstEvents[t + 1] - firstEvents[t]);
        BinaryContentEvent* event = events_.data() + firstEvents[t];
        for (BinaryContentEvent*& pointer : pointers) pointer = event++;
    }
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
    std::size_t eventCount = 0;
    for (const BinaryContentTrack& track : tracks) {
        AppendMissing(combined.programs, track.programs);
        AppendMissing(combined.drumPrograms, track.drumPrograms);
        combined.notesPlayed += track.notesPlayed;
        eventCount += track.midiEvents.size();
    }

    // Grouping by absolute tick, groups in tick order and each group in track then file order, is the
    // order of the events by their (32-bit) absolute tick, equal ticks kept in the order the tracks
    // list them: a stable sort of (tick, position in the tracks) keys. The absolute ticks stay in the
    // keys: sampleTime is written once, with the combined delta.
    //
    // The tracks list the file's own events in its order, so a position is an index into them; only
    // when a caller changed the lists is a table of positions made.
    bool inPlace = true;
    std::size_t position = 0;
    for (const BinaryContentTrack& track : tracks)
        for (const BinaryContentEvent* event : track.midiEvents)
            inPlace &= position < events_.size() && event == &events_[position++];
    std::vector<BinaryContentEvent*> listed;
    if (!inPlace)
        for (const BinaryContentTrack& track : tracks)
            listed.insert(listed.end(), track.midiEvents.begin(), track.midiEvents.end());
    std::vector<std::uint64_t> keys;
    keys.reserve(eventCount);
    AdviseHugePages(keys.data(), keys.capacity() * sizeof(std::uint64_t));
    for (const BinaryContentTrack& track : tracks) {
        std::uint32_t tick = 0;
        for (BinaryContentEvent* event : track.midiEvents) {
            tick += event->sampleTime;
            keys.push_back(static_cast<std::uint64_t>(tick) << 32 | keys.size());
        }
    }
    SortByTick(keys);

    combined.midiEvents.reserve(eventCount);
    AdviseHugePages(combined.midiEvents.data(), eventCount * sizeof(BinaryContentEvent*));
    combined.midiEvents.resize(eventCount);
    std::uint32_t previous = 0;
    for (std::size_t j = 0; j < eventCount; ++j) {
        auto at = static_cast<std::uint32_t>(keys[j]);
        BinaryContentEvent* event = inPlace ? &events_[at] : listed[at];
        std::uint32_t tick = static_cast<std::uint32_t>(keys[j] >> 32);
        event->sampleTime = tick - previous;
        combined.totalTime += event->sampleTime;
        previous = tick;
        combined.midiEvents[j] = event;
    }
    combinedTrack = std::move(combined);
}

std::vector<BinaryContentEvent*> BinaryContentFile::getAllMidiEventsofType(ChannelEvent eventChannelType,
                                                                           MetaEvent eventMetaType,
                                                                           bool isRequireOriginal) {
    std::vector<BinaryContentEvent*> found;
    auto collect = [&](const BinaryContentTrack& track) {
        for (BinaryContentEvent* event : track.midiEvents)
            if (event->midiChannelEvent == eventChannelType && event->midiMetaEvent == eventMetaType)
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
    std::uint32_t value = DecodeVarInt<true>(data, static_cast<std::size_t>(currentIndex), taken);
    numOfBytes = static_cast<std::uint16_t>(taken);
    return value;
}

}  // namespace Quorvale::Synth::BinaryContent
