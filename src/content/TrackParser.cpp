#include "content/TrackParser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

#include "content/BinaryContentFile.h"

namespace Quorvale::Synth::BinaryContent::detail {

namespace {

using ChannelEvent = BinaryContentHelper::MidiChannelEvent;
using MetaEvent = BinaryContentHelper::MidiMetaEvent;
using Bytes = std::span<const std::uint8_t>;

// The codes of the channel messages 0x8n to 0xEn.
constexpr std::uint8_t kChannelCodes[7] = {static_cast<std::uint8_t>(ChannelEvent::Note_Off),
                                           static_cast<std::uint8_t>(ChannelEvent::Note_On),
                                           static_cast<std::uint8_t>(ChannelEvent::Note_Aftertouch),
                                           static_cast<std::uint8_t>(ChannelEvent::Controller),
                                           static_cast<std::uint8_t>(ChannelEvent::Program_Change),
                                           static_cast<std::uint8_t>(ChannelEvent::Channel_Aftertouch),
                                           static_cast<std::uint8_t>(ChannelEvent::Pitch_Bend)};
static_assert(static_cast<int>(ChannelEvent::Note_Off) == static_cast<int>(ChannelEvent::Note_On) + 1);

// The eight bytes from `at`, the first in the lowest bits.
std::uint64_t LoadWord(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The value of the variable-length quantity in the first `bits` / 8 bytes of `low` (first byte
// lowest), each giving 7 bits, the first the highest.
std::uint32_t VarIntValue(std::uint32_t low, unsigned bits) {
    // Byte-reversed, the last byte of the quantity lands lowest; the bytes past it shift out.
    const std::uint32_t groups = __builtin_bswap32(low & 0x7F7F7F7Fu) >> (32 - bits);
    // Pairs of 7-bit groups joined into 14 bits, then the two pairs.
    const std::uint32_t pairs = (groups & 0x007F007Fu) | (groups >> 1 & 0x3F803F80u);
    return (pairs & 0x3FFFu) | (pairs >> 2 & 0xFFFC000u);
}

constexpr std::uint8_t Code(ChannelEvent kind) {
    return static_cast<std::uint8_t>(kind);
}

constexpr std::uint8_t Code(MetaEvent kind) {
    return static_cast<std::uint8_t>(PackedEvent::kMetaKind + static_cast<std::uint8_t>(kind));
}

MetaEvent MetaKind(std::uint8_t type) {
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

}  // namespace

std::size_t TrackParser::EstimateEvents(Bytes bytes, std::size_t from) {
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

std::uint32_t TrackParser::DecodeVarInt(Bytes data, std::size_t at, std::size_t& taken) {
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

TrackParser::TrackParser(Bytes data, const std::uint8_t* inputEnd, int trackIndex, BinaryContentTrack& track,
                         EventStore& store)
    : data_(data),
      inputEnd_(inputEnd),
      trackIndex_(trackIndex),
      track_(track),
      store_(store),
      index_(store.size_) {}

void TrackParser::Run() {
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

void TrackParser::Finish(EventStore& store) {
    store.trackStarts_.push_back(store.size_);
}

std::size_t TrackParser::ReadEventApart(std::size_t i, PackedEvent& event, std::uint32_t index) {
    index_ = index;
    channel_ = BinaryContentFile::GetChannel(status_);
    event = {};
    return ReadEvent(i, event);
}

std::size_t TrackParser::ReadEvent(std::size_t i, PackedEvent& event) {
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

std::size_t TrackParser::ReadChannelMessage(std::size_t s, PackedEvent& event) {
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

void TrackParser::AddProgram(std::uint8_t program, std::uint8_t channel) {
    auto& list = channel == 9 ? track_.drumPrograms : track_.programs;
    if (std::find(list.begin(), list.end(), program) == list.end()) list.push_back(program);
}

void TrackParser::NoStatus() const {
    throw std::runtime_error("Track " + std::to_string(trackIndex_) + " starts without a status byte");
}

std::size_t TrackParser::SkipSystemMessage(std::size_t s) {
    auto from = data_.begin() + static_cast<std::ptrdiff_t>(s);
    auto end = std::find(from, data_.end(), std::uint8_t{0xF7});
    if (end == data_.end()) {
        throw std::runtime_error("System message at byte " + std::to_string(s) + " of track " +
                                 std::to_string(trackIndex_) + " has no end byte (0xF7)");
    }
    return static_cast<std::size_t>(end - data_.begin()) + 1;
}

std::size_t TrackParser::ReadMeta(std::size_t s, PackedEvent& event) {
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

void TrackParser::KeepPayload(std::size_t from, std::size_t used, Check check) const {
    if (used == 0) return;
    if (from + used > data_.size())
        PastTheEnd(check == Check::Range ? from + used - 1 : std::max(from, data_.size()));
    auto& bytes = store_.payloadBytes_;
    store_.payloadOffsets_.emplace_back(index_, static_cast<std::uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(from),
                 data_.begin() + static_cast<std::ptrdiff_t>(from + used));
    if (bytes.size() > 0xFFFFFFFF) throw std::length_error("Too much meta event data in one content file");
}

std::uint32_t TrackParser::ReadDelta(std::size_t i, std::size_t& k) {
    // The loop in Run only starts an event where a byte is left; most deltas take that one byte.
    std::uint8_t b = data_[i];
    if (b < 0x80) [[likely]] {
        k = 1;
        return b;
    }
    return DecodeVarInt(data_, i, k);
}

std::uint8_t TrackParser::At(std::size_t x) const {
    if (x >= data_.size()) [[unlikely]]
        PastTheEnd(x);
    return data_[x];
}

std::string_view TrackParser::Text(std::size_t from, std::size_t length) const {
    return {reinterpret_cast<const char*>(data_.data()) + std::min(from, data_.size()), length};
}

void TrackParser::PastTheEnd(std::size_t x) const {
    throw std::out_of_range("An event of track " + std::to_string(trackIndex_) +
                            " reaches past its end (byte " + std::to_string(x) + " of " +
                            std::to_string(data_.size()) + ")");
}

}  // namespace Quorvale::Synth::BinaryContent::detail
