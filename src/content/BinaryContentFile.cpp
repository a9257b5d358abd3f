#include "content/BinaryContentFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "content/BinaryContentLoadError.h"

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

// Sorts the indices from `begin` to `end` by their tick, keeping the order of equal ticks.
template <class TickOf>
void SortByTick(std::uint32_t* begin, std::uint32_t* end, const TickOf& tickOf) {
    constexpr std::ptrdiff_t kInsertionSortLongest = 32;
    if (end - begin < 2) return;
    if (end - begin > kInsertionSortLongest) {
        std::stable_sort(begin, end, [&](std::uint32_t a, std::uint32_t b) { return tickOf(a) < tickOf(b); });
        return;
    }
    for (std::uint32_t* i = begin + 1; i < end; ++i) {
        const std::uint32_t index = *i;
        const std::uint32_t tick = tickOf(index);
        std::uint32_t* j = i;
        for (; j > begin && tickOf(j[-1]) > tick; --j) *j = j[-1];
        *j = index;
    }
}

}  // namespace

namespace detail {

// Reads the events of one track buffer into the store, in one pass.
class TrackParser {
public:
    // `inputEnd`: the end of the whole input, of which `data` is a part.
    TrackParser(Bytes data, const std::uint8_t* inputEnd, int trackIndex, BinaryContentTrack& track,
                EventStore& store)
        : data_(data),
          inputEnd_(inputEnd),
          trackIndex_(trackIndex),
          track_(track),
          store_(store),
          index_(store.size_) {}

    void Run() {
        store_.trackStarts_.push_back(store_.size_);
        const std::size_t n = data_.size();
        std::size_t i = 0;
        std::uint8_t firstInTrack = PackedEvent::kFirstInTrack;
        PackedEvent* out = store_.writeAt_;
        while (i < n) {
            if (out == store_.writeEnd_) [[unlikely]]
                out = store_.NewBlock(static_cast<std::size_t>(inputEnd_ - (data_.data() + i)));
            // Filled in place: an event put together elsewhere would be written a byte at a time and
            // read back whole, which the processor cannot forward.
            PackedEvent& event = *out++;
            event = {};
            // A channel message takes at most 7 bytes (a 4-byte delta, the status, 2 data bytes): far
            // enough from the end, its bytes are read without a check each.
            i = i + kLongestChannelMessage <= n ? ReadEvent<false>(i, event) : ReadEvent<true>(i, event);
            event.code |= std::exchange(firstInTrack, 0);
            ++index_;
        }
        store_.writeAt_ = out;
        store_.size_ = index_;
        // The sum of the events' delta times, which is where the running tick ends.
        track_.totalTime = tick_;
    }

    // Closes the list of track starts once every track is read.
    static void Finish(EventStore& store) { store.trackStarts_.push_back(store.size_); }

private:
    static constexpr std::size_t kLongestChannelMessage = 7;

    // Reads the event at `i` into `event`; returns the index where the next one starts. Unless
    // `Checked`, the bytes from i to i + 6 must be present.
    template <bool Checked>
    std::size_t ReadEvent(std::size_t i, PackedEvent& event) {
        std::size_t k;
        std::uint32_t delta = ReadDelta<Checked>(i, k);
        tick_ += delta;
        event.tick = static_cast<std::uint32_t>(tick_);
        // The 32-bit tick wrapped around: from here on the ticks from the start are 2^32 more.
        if (event.tick < delta) [[unlikely]]
            store_.wraps_.push_back(index_);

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

    static constexpr std::uint8_t Code(ChannelEvent kind) { return static_cast<std::uint8_t>(kind); }
    static constexpr std::uint8_t Code(MetaEvent kind) {
        return static_cast<std::uint8_t>(PackedEvent::kMetaKind + static_cast<std::uint8_t>(kind));
    }

    template <bool Checked>
    std::size_t ReadChannelMessage(std::size_t s, PackedEvent& event) {
        event.channelOrLength = channel_;
        event.parameter1 = At<Checked>(s + 1);
        switch (status_ >> 4) {
            case 0x8:
            case 0x9:
                event.parameter2 = At<Checked>(s + 2);
                if (status_ >= 0x90) {
                    ++track_.notesPlayed;
                    event.code =
                        event.parameter2 != 0 ? Code(ChannelEvent::Note_On) : Code(ChannelEvent::Note_Off);
                } else {
                    event.code = Code(ChannelEvent::Note_Off);
                }
                return s + 3;
            case 0xA:
                event.code = Code(ChannelEvent::Note_Aftertouch);
                event.parameter2 = At<Checked>(s + 2);
                return s + 3;
            case 0xB:
                event.code = Code(ChannelEvent::Controller);
                event.parameter2 = At<Checked>(s + 2);
                return s + 3;
            case 0xC:
                event.code = Code(ChannelEvent::Program_Change);
                AddProgram(event.parameter1);
                return s + 2;
            case 0xD:
                event.code = Code(ChannelEvent::Channel_Aftertouch);
                return s + 2;
            default:  // 0xE
                event.code = Code(ChannelEvent::Pitch_Bend);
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
    // keeps the length byte and the store a copy of the data its values use; they are read from there
    // on request, so every byte a value takes is checked here.
    std::size_t ReadMeta(std::size_t s, PackedEvent& event) {
        std::uint8_t type = At<true>(s + 1);
        MetaEvent meta = MetaKind(type);
        // An unrecognised type advances by the status byte only.
        if (meta == MetaEvent::None) return s + 1;
        event.code = Code(meta);
        std::uint8_t length = At<true>(s + 2);
        event.channelOrLength = length;
        std::size_t next = s + 3 + length;
        switch (meta) {
            case MetaEvent::Text_Event:
            case MetaEvent::Copyright_Notice:
            case MetaEvent::Sequence_Or_Track_Name:
                event.parameter1 = length;
                KeepPayload(s + 3, length);
                if (meta == MetaEvent::Sequence_Or_Track_Name)
                    track_.trackName = std::string(Text(s + 3, length));
                return next;
            case MetaEvent::Instrument_Name:
            case MetaEvent::Cue_Point:
            case MetaEvent::Sequencer_Specific_Event:
                KeepPayload(s + 3, length);
                return next;
            case MetaEvent::Lyric_Text:
                KeepPayload(s + 3, length);
                track_.lyricText = std::string(Text(s + 3, length));
                return next;
            case MetaEvent::Marker_Text:
                KeepPayload(s + 3, length);
                track_.markerText = std::string(Text(s + 3, length));
                return next;
            case MetaEvent::Midi_Channel_Prefix_Assignment:
                event.parameter1 = length;
                KeepPayload(s + 3, 1, Check::Bytes);
                return s + 4;
            case MetaEvent::End_of_Track:
                return s + 3;
            case MetaEvent::Tempo:
                KeepPayload(s + 3, 3, Check::Bytes);
                return s + 6;
            case MetaEvent::Smpte_Offset:
            case MetaEvent::Time_Signature:
            case MetaEvent::Key_Signature:
                KeepPayload(s + 3, std::min<std::size_t>(length, 4), Check::Bytes);
                return next;
            default:  // Sequence_Number
                return next;
        }
    }

    // Keeps the current event's data: the `used` bytes from `from`, which must all be present. Texts
    // and byte arrays are checked as one range (a failure names their last byte), values byte by byte
    // (a failure names the first byte missing). Data of no bytes may start past the end.
    enum class Check { Range, Bytes };
    void KeepPayload(std::size_t from, std::size_t used, Check check = Check::Range) const {
        if (used == 0) return;
        if (from + used > data_.size())
            PastTheEnd(check == Check::Range ? from + used - 1 : std::max(from, data_.size()));
        auto& bytes = store_.payloadBytes_;
        store_.payloadOffsets_.emplace_back(index_, static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(from),
                     data_.begin() + static_cast<std::ptrdiff_t>(from + used));
        if (bytes.size() > 0xFFFFFFFF)
            throw std::length_error("Too much meta event data in one content file");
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
    const std::uint8_t* inputEnd_;
    int trackIndex_;
    BinaryContentTrack& track_;
    EventStore& store_;
    // The index in the store of the event being read.
    std::uint32_t index_;
    std::uint8_t status_ = 0;
    std::uint8_t channel_ = 0;
    std::uint64_t tick_ = 0;
};

// The merge of the tracks. Each track's events are in order of their 32-bit tick, except where that
// tick wraps around; split there, the tracks are runs of ascending ticks, in the order of the events'
// indices. The merge is a counting sort by tick, one window of ticks at a time: every run's events in
// the window are a stretch of it, counted into buckets, then placed run by run, so that equal ticks
// keep the order of the indices. A bucket spans one tick when the events are at least as many as the
// ticks, else about as many ticks as there are per event, and is then put in tick order on its own.
void EventStore::Combine() {
    if (Combined()) return;
    struct Run {
        std::uint32_t at;
        std::uint32_t end;
        // Where the current window's stretch of the run ends.
        std::uint32_t windowEnd;
    };
    std::vector<Run> runs;
    auto wrap = wraps_.begin();
    for (std::size_t t = 0; t + 1 < trackStarts_.size(); ++t) {
        std::uint32_t from = trackStarts_[t];
        const std::uint32_t to = trackStarts_[t + 1];
        for (; wrap != wraps_.end() && *wrap < to; ++wrap) {
            runs.push_back({from, *wrap, from});
            from = *wrap;
        }
        if (from < to) runs.push_back({from, to, from});
    }
    auto tickOf = [this](std::uint32_t index) { return (*this)[index].tick; };

    std::uint64_t lowest = ~std::uint64_t{0};
    std::uint64_t highest = 0;
    for (const Run& run : runs) {
        lowest = std::min<std::uint64_t>(lowest, tickOf(run.at));
        highest = std::max<std::uint64_t>(highest, tickOf(run.end - 1));
    }
    const std::uint64_t span = runs.empty() ? 0 : highest - lowest + 1;
    const int shift = span > size_ ? std::bit_width(span / size_) - 1 : 0;

    auto order = std::make_unique_for_overwrite<std::uint32_t[]>(size_);
    constexpr std::size_t kBuckets = 1024;
    std::array<std::uint32_t, kBuckets> next;
    std::uint32_t placed = 0;
    while (placed < size_) {
        std::uint64_t from = ~std::uint64_t{0};
        for (const Run& run : runs)
            if (run.at < run.end) from = std::min<std::uint64_t>(from, tickOf(run.at));
        const std::uint64_t to = from + (std::uint64_t{kBuckets} << shift);

        // Calls `f(index, bucket)` for the run's events from `run.at` on in the window, in order, and
        // returns the index after them.
        auto forWindow = [&](const Run& run, auto&& f) {
            std::uint32_t i = run.at;
            while (i < run.end) {
                const auto stretch = Stretch(i, run.end);
                std::size_t k = 0;
                for (; k < stretch.size() && stretch[k].tick < to; ++k)
                    f(i + k, (stretch[k].tick - from) >> shift);
                i += static_cast<std::uint32_t>(k);
                if (k < stretch.size()) break;
            }
            return i;
        };
        next.fill(0);
        for (Run& run : runs)
            run.windowEnd = forWindow(run, [&](std::uint32_t, std::uint64_t b) { ++next[b]; });
        std::uint32_t sum = placed;
        for (std::uint32_t& count : next) sum += std::exchange(count, sum);
        for (Run& run : runs) {
            forWindow(run, [&](std::uint32_t i, std::uint64_t b) { order[next[b]++] = i; });
            run.at = run.windowEnd;
        }
        if (shift > 0) {
            // Each bucket holds its runs' stretches one after the other, so in index order; a stable
            // sort by tick makes it (tick, index) order.
            std::uint32_t* begin = order.get() + placed;
            for (std::uint32_t end : next) {
                SortByTick(begin, order.get() + end, tickOf);
                begin = order.get() + end;
            }
        }
        placed = sum;
    }
    combinedOrder_ = std::move(order);
}

}  // namespace detail

namespace {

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

    // An event takes at least three bytes, a note with a one-byte delta under running status, and
    // mostly four or five: the first block holds an event for every 6 bytes of the input, most of the
    // events without much to spare, and the blocks after it the rest.
    store_ = std::make_unique<detail::EventStore>(bytes.size() / 6);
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
    std::uint32_t value = DecodeVarInt<true>(data, static_cast<std::size_t>(currentIndex), taken);
    numOfBytes = static_cast<std::uint16_t>(taken);
    return value;
}

}  // namespace Quorvale::Synth::BinaryContent
