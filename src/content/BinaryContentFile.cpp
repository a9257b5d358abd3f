#include "content/BinaryContentFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
// `taken` receives the bytes it took.
std::uint32_t DecodeVarInt(Bytes data, std::size_t at, std::size_t& taken) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (at + k >= data.size())
            throw std::out_of_range("A delta time reaches past the end of its track (byte " +
                                    std::to_string(at + k) + " of " + std::to_string(data.size()) + ")");
        std::uint8_t b = data[at + k];
        value = value * 128 + (b & 0x7F);
        if (!(b & 0x80)) {
            taken = k + 1;
            return value;
        }
    }
    throw std::runtime_error("Invalid Var Int");
}

// About how many events the track chunks after the header at `from` hold, from a sample of each: the
// first 1/64 of its bytes, at least 512, are stepped through event by event as a reader would, and
// the track's events are taken to come as densely as the sample's. Only an estimate, for sizing the
// store: it never fails, and stops at anything a reader would refuse.
std::size_t EstimateEvents(Bytes bytes, std::size_t from) {
    constexpr std::size_t kShortestSample = 512;
    double events = 0;
    std::size_t at = from;
    while (at + 8 <= bytes.size() && bytes[at] == 'M' && bytes[at + 1] == 'T') {
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(bytes[at + 4]) << 24 | bytes[at + 5] << 16 |
                                      bytes[at + 6] << 8 | bytes[at + 7],
                                  bytes.size() - at - 8);
        const std::uint8_t* data = bytes.data() + at + 8;
        const std::size_t sample = std::min(length, std::max(kShortestSample, length / 64));
        std::size_t i = 0;
        std::size_t counted = 0;
        std::uint8_t status = 0;
        while (i < sample) {
            std::size_t k = 0;
            while (k < 4 && i + k < sample && (data[i + k] & 0x80)) ++k;
            i += k + 1;
            if (i >= sample) break;
            if (data[i] >= 0x80) status = data[i++];
            if (status == 0) break;
            if (status == 0xFF) {
                i += 2 + (i + 1 < sample ? data[i + 1] : 0);
            } else if (status >= 0xF0) {
                while (i < sample && data[i] != 0xF7) ++i;
                ++i;
            } else {
                i += (status >> 4) == 0xC || (status >> 4) == 0xD ? 1 : 2;
            }
            ++counted;
        }
        if (i > 0)
            events += static_cast<double>(length) * static_cast<double>(counted) /
                      static_cast<double>(std::min(i, sample));
        at += 8 + length;
    }
    return static_cast<std::size_t>(events);
}

// Sorts the indices from `begin` to `end` by their tick, keeping the order of equal ticks. Meant for
// indices that are nearly in order: an insertion sort, which gives way to a merge sort when it has
// to move them far.
template <class TickOf>
void SortByTick(std::uint32_t* begin, std::uint32_t* end, const TickOf& tickOf) {
    constexpr std::ptrdiff_t kMovesPerIndex = 8;
    std::ptrdiff_t movesLeft = kMovesPerIndex * (end - begin);
    for (std::uint32_t* i = begin + 1; i < end; ++i) {
        const std::uint32_t index = *i;
        const std::uint32_t tick = tickOf(index);
        if (tickOf(i[-1]) <= tick) [[likely]]
            continue;
        std::uint32_t* j = i;
        for (; j > begin && tickOf(j[-1]) > tick; --j) *j = j[-1];
        *j = index;
        movesLeft -= i - j;
        if (movesLeft < 0) {
            std::stable_sort(begin, end,
                             [&](std::uint32_t a, std::uint32_t b) { return tickOf(a) < tickOf(b); });
            return;
        }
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
        const std::uint32_t trackStart = store_.size_;
        store_.trackStarts_.push_back(trackStart);
        const std::uint8_t* const data = data_.data();
        const std::size_t n = data_.size();
        std::size_t i = 0;
        PackedEvent* out = store_.writeAt_;
        PackedEvent* end = store_.writeEnd_;
        // The event written at `base` has index `baseIndex`; the blocks past it follow on.
        PackedEvent* base = out;
        std::uint32_t baseIndex = trackStart;
        // The state in effect stays in locals while the events are read: the events' byte fields
        // could alias the parser's members and would force those out to memory at every event.
        std::uint64_t tick = 0;
        std::uint8_t status = 0;
        std::uint32_t notes = 0;
        while (i < n) {
            if (out == end) [[unlikely]] {
                baseIndex += static_cast<std::uint32_t>(out - base);
                out = base = store_.NewBlock(static_cast<std::size_t>(inputEnd_ - (data + i)));
                end = store_.writeEnd_;
            }
            // Eight bytes hold any channel message (a delta of up to 4 bytes, the status, 2 data
            // bytes), read at once. Where the next message starts depends only on the delta's length,
            // on running status and on messages of one data byte, each tested apart: in the notes of a
            // song those mostly follow patterns that a processor learns, and it then reads on without
            // waiting for the bytes. The rest is worked out without branches.
            if (i + 8 <= n) [[likely]] {
                const std::uint64_t word = LoadWord(data + i);
                const auto low = static_cast<std::uint32_t>(word);
                // The delta ends at the first byte of the four with its top bit clear.
                unsigned dataAt = 1;
                if (low & 0x80) {
                    const std::uint32_t stops = ~low & 0x80808080u;
                    if (stops == 0) [[unlikely]]
                        throw std::runtime_error("Invalid Var Int");
                    dataAt = (static_cast<unsigned>(std::countr_zero(stops)) >> 3) + 1;
                }
                const std::uint32_t delta = VarIntValue(low, 8 * dataAt);
                // The data bytes follow the status, or take its place under running status.
                const auto b = static_cast<std::uint8_t>(word >> (8 * dataAt));
                std::uint8_t inEffect = status;
                if (b >= 0x80) [[likely]] {
                    inEffect = b;
                    ++dataAt;
                }
                if (static_cast<std::uint8_t>(inEffect - 0x80) < 0x70) [[likely]] {
                    status = inEffect;
                    const unsigned kind = inEffect >> 4;
                    const auto p1 = static_cast<std::uint8_t>(word >> (8 * dataAt));
                    auto p2 = static_cast<std::uint8_t>(word >> (8 * dataAt + 8));
                    unsigned length = dataAt + 2;
                    if (kind - 0xC < 2) [[unlikely]] {
                        p2 = 0;
                        length = dataAt + 1;
                    }
                    // A note-on of velocity 0 is a note-off, whose code follows the note-on's.
                    const auto code =
                        static_cast<std::uint8_t>(kChannelCodes[kind - 8] + ((kind == 9) & (p2 == 0)));
                    notes += kind == 9;
                    tick += delta;
                    const auto tick32 = static_cast<std::uint32_t>(tick);
                    if (tick32 < delta) [[unlikely]]
                        store_.wraps_.push_back(baseIndex + static_cast<std::uint32_t>(out - base));
                    *out++ = {tick32, code, static_cast<std::uint8_t>(inEffect & 0x0F), p1, p2};
                    if (kind == 0xC) [[unlikely]]
                        AddProgram(p1, inEffect & 0x0F);
                    i += length;
                    continue;
                }
                // Meta events, system messages and data bytes without a status are read below.
            }
            tick_ = tick;
            status_ = status;
            i = ReadEventApart(i, *out, baseIndex + static_cast<std::uint32_t>(out - base));
            ++out;
            tick = tick_;
            status = status_;
        }
        store_.writeAt_ = out;
        store_.size_ = baseIndex + static_cast<std::uint32_t>(out - base);
        if (store_.size_ > trackStart) store_.At(trackStart).code |= PackedEvent::kFirstInTrack;
        track_.notesPlayed += notes;
        // The sum of the events' delta times, which is where the running tick ends.
        track_.totalTime = tick;
    }

    // Closes the list of track starts once every track is read.
    static void Finish(EventStore& store) { store.trackStarts_.push_back(store.size_); }

private:
    // Reads event `index`, at `i`, into `event` one byte at a time, from the state in the members;
    // kept out of the loop that reads channel messages, so that its registers stay free.
    [[gnu::noinline]] std::size_t ReadEventApart(std::size_t i, PackedEvent& event, std::uint32_t index) {
        index_ = index;
        channel_ = BinaryContentFile::GetChannel(status_);
        event = {};
        return ReadEvent(i, event);
    }

    // The codes of the channel messages 0x8n to 0xEn.
    static constexpr std::uint8_t kChannelCodes[7] = {
        static_cast<std::uint8_t>(ChannelEvent::Note_Off),
        static_cast<std::uint8_t>(ChannelEvent::Note_On),
        static_cast<std::uint8_t>(ChannelEvent::Note_Aftertouch),
        static_cast<std::uint8_t>(ChannelEvent::Controller),
        static_cast<std::uint8_t>(ChannelEvent::Program_Change),
        static_cast<std::uint8_t>(ChannelEvent::Channel_Aftertouch),
        static_cast<std::uint8_t>(ChannelEvent::Pitch_Bend)};
    static_assert(static_cast<int>(ChannelEvent::Note_Off) == static_cast<int>(ChannelEvent::Note_On) + 1);

    // The eight bytes from `at`, the first in the lowest bits.
    static std::uint64_t LoadWord(const std::uint8_t* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word;
    }
    // The value of the variable-length quantity in the first `bits` / 8 bytes of `low` (first byte
    // lowest), each giving 7 bits, the first the highest.
    static std::uint32_t VarIntValue(std::uint32_t low, unsigned bits) {
        // Byte-reversed, the last byte of the quantity lands lowest; the bytes past it shift out.
        const std::uint32_t groups = __builtin_bswap32(low & 0x7F7F7F7Fu) >> (32 - bits);
        // Pairs of 7-bit groups joined into 14 bits, then the two pairs.
        const std::uint32_t pairs = (groups & 0x007F007Fu) | (groups >> 1 & 0x3F803F80u);
        return (pairs & 0x3FFFu) | (pairs >> 2 & 0xFFFC000u);
    }

    // Reads the event at `i` into `event`, checking each byte it reads; returns the index where the
    // next one starts.
    std::size_t ReadEvent(std::size_t i, PackedEvent& event) {
        std::size_t k;
        std::uint32_t delta = ReadDelta(i, k);
        tick_ += delta;
        event.tick = static_cast<std::uint32_t>(tick_);
        // The 32-bit tick wrapped around: from here on the ticks from the start are 2^32 more.
        if (event.tick < delta) [[unlikely]]
            store_.wraps_.push_back(index_);

        std::uint8_t b = At(i + k);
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
        return ReadChannelMessage(s, event);
    }

    static constexpr std::uint8_t Code(ChannelEvent kind) { return static_cast<std::uint8_t>(kind); }
    static constexpr std::uint8_t Code(MetaEvent kind) {
        return static_cast<std::uint8_t>(PackedEvent::kMetaKind + static_cast<std::uint8_t>(kind));
    }

    std::size_t ReadChannelMessage(std::size_t s, PackedEvent& event) {
        event.channelOrLength = channel_;
        event.parameter1 = At(s + 1);
        switch (status_ >> 4) {
            case 0x8:
            case 0x9:
                event.parameter2 = At(s + 2);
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
                event.parameter2 = At(s + 2);
                return s + 3;
            case 0xB:
                event.code = Code(ChannelEvent::Controller);
                event.parameter2 = At(s + 2);
                return s + 3;
            case 0xC:
                event.code = Code(ChannelEvent::Program_Change);
                AddProgram(event.parameter1, channel_);
                return s + 2;
            case 0xD:
                event.code = Code(ChannelEvent::Channel_Aftertouch);
                return s + 2;
            default:  // 0xE
                event.code = Code(ChannelEvent::Pitch_Bend);
                event.parameter2 = At(s + 2);
                return s + 3;
        }
    }

    // Program changes are few: kept out of the event loop, which stays small enough to inline.
    [[gnu::noinline]] void AddProgram(std::uint8_t program, std::uint8_t channel) {
        auto& list = channel == 9 ? track_.drumPrograms : track_.programs;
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
        std::uint8_t type = At(s + 1);
        MetaEvent meta = MetaKind(type);
        // An unrecognised type advances by the status byte only.
        if (meta == MetaEvent::None) return s + 1;
        event.code = Code(meta);
        std::uint8_t length = At(s + 2);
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

    std::uint32_t ReadDelta(std::size_t i, std::size_t& k) {
        // The loop in Run only starts an event where a byte is left; most deltas take that one byte.
        std::uint8_t b = data_[i];
        if (b < 0x80) [[likely]] {
            k = 1;
            return b;
        }
        return DecodeVarInt(data_, i, k);
    }

    std::uint8_t At(std::size_t x) const {
        if (x >= data_.size()) [[unlikely]]
            PastTheEnd(x);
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
// keep the order of the indices. A window spans about 1024 events' worth of ticks. Its buckets are one
// tick each while that takes at most 4096 of them, so that the placing is the whole sort; for
// sparser ticks a bucket spans several, holding mostly one event or none, and the window's events are
// then put in tick order in one more pass.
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
    // About 2^perEvent ticks per event; a window of 2^windowShift ticks then holds about 1024 events.
    const int perEvent = span > size_ ? std::bit_width(span / size_) - 1 : 0;
    constexpr int kWindowEvents = 10;
    constexpr int kFineBuckets = 12;
    const int windowShift = perEvent + kWindowEvents;
    const int bucketShift = std::max(windowShift - kFineBuckets, 0);
    // The counts live on the stack: a fixed 16 KB, where the heap would add to the file's peak.
    std::array<std::uint32_t, std::size_t{1} << kFineBuckets> counts{};
    const std::span<std::uint32_t> next(counts.data(), std::size_t{1} << (windowShift - bucketShift));

    auto order = std::make_unique_for_overwrite<std::uint32_t[]>(size_);
    AdviseHugePages(order.get(), std::size_t{size_} * sizeof(std::uint32_t));
    std::uint32_t placed = 0;
    while (placed < size_) {
        std::uint64_t from = ~std::uint64_t{0};
        for (const Run& run : runs)
            if (run.at < run.end) from = std::min<std::uint64_t>(from, tickOf(run.at));
        const std::uint64_t to = from + (std::uint64_t{1} << windowShift);

        // Calls `f(index, bucket)` for the run's events from `run.at` on in the window, in order, and
        // returns the index after them.
        auto forWindow = [&](const Run& run, auto&& f) {
            std::uint32_t i = run.at;
            while (i < run.end) {
                const auto stretch = Stretch(i, run.end);
                std::size_t k = 0;
                for (; k < stretch.size() && stretch[k].tick < to; ++k)
                    f(i + static_cast<std::uint32_t>(k),
                      static_cast<std::uint32_t>(stretch[k].tick - from) >> bucketShift);
                i += static_cast<std::uint32_t>(k);
                if (k < stretch.size()) break;
            }
            return i;
        };
        for (Run& run : runs)
            run.windowEnd = forWindow(run, [&](std::uint32_t, std::uint32_t b) { ++next[b]; });
        std::uint32_t sum = placed;
        for (std::uint32_t& count : next) sum += std::exchange(count, sum);
        for (Run& run : runs) {
            forWindow(run, [&](std::uint32_t i, std::uint32_t b) { order[next[b]++] = i; });
            run.at = run.windowEnd;
        }
        std::fill(next.begin(), next.end(), 0);
        // Buckets of several ticks hold their runs' stretches one after the other, so in index order;
        // in tick order, equal ticks keep it.
        if (bucketShift > 0) SortByTick(order.get() + placed, order.get() + sum, tickOf);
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

    // The first block holds as many events as a sample of the tracks promises, at most one for every 4
    // bytes (so that a sample that misleads costs no more than twice the input); the blocks after it,
    // sized from the bytes left, take any rest. One block for all of the events is the fewest steps
    // in which their memory can be had from the system.
    store_ = std::make_unique<detail::EventStore>(std::min(EstimateEvents(bytes, 14), bytes.size() / 4));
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
    std::uint32_t value = DecodeVarInt(data, static_cast<std::size_t>(currentIndex), taken);
    numOfBytes = static_cast<std::uint16_t>(taken);
    return value;
}

}  // namespace Quorvale::Synth::BinaryContent
