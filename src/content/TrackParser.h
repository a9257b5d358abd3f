#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "content/BinaryContentTrack.h"
#include "content/EventStore.h"

namespace Quorvale::Synth::BinaryContent::detail {

// Reads the events of one track chunk into the store, in one pass, and what the track learns on the
// way (its notes, programs, name and texts).
class TrackParser {
public:
    // About how many events the track chunks after the header at `from` hold, from a sample of each: the
    // first 1/64 of its bytes, at least 512, are stepped through event by event as a reader would, and
    // the track's events are taken to come as densely as the sample's. Only an estimate, for sizing the
    // store: it never fails, and stops at anything a reader would refuse.
    static std::size_t EstimateEvents(std::span<const std::uint8_t> bytes, std::size_t from);
    // The variable-length quantity at `at`: up to 4 bytes, 7 bits each, the last with its top bit clear.
    // `taken` receives the bytes it took. Throws std::runtime_error "Invalid Var Int" when all 4 have their
    // top bit set, and std::out_of_range when it runs past the end of `data`.
    static std::uint32_t DecodeVarInt(std::span<const std::uint8_t> data, std::size_t at, std::size_t& taken);

    // `inputEnd`: the end of the whole input, of which `data` is a part.
    TrackParser(std::span<const std::uint8_t> data, const std::uint8_t* inputEnd, int trackIndex,
                BinaryContentTrack& track, EventStore& store);

    // Reads the whole track into the store and the track.
    void Run();

    // Closes the list of track starts once every track is read.
    static void Finish(EventStore& store);

private:
    // Reads event `index`, at `i`, into `event` one byte at a time, from the state in the members;
    // kept out of the loop that reads channel messages, so that its registers stay free.
    [[gnu::noinline]] std::size_t ReadEventApart(std::size_t i, PackedEvent& event, std::uint32_t index);

    // Reads the event at `i` into `event`, checking each byte it reads; returns the index where the
    // next one starts.
    std::size_t ReadEvent(std::size_t i, PackedEvent& event);

    std::size_t ReadChannelMessage(std::size_t s, PackedEvent& event);

    // Program changes are few: kept out of the event loop, which stays small enough to inline.
    [[gnu::noinline]] void AddProgram(std::uint8_t program, std::uint8_t channel);

    [[noreturn, gnu::noinline]] void NoStatus() const;

    // System messages carry no length that is used: skip through the first 0xF7 from the status on.
    std::size_t SkipSystemMessage(std::size_t s);

    // Meta events: the type at s + 1, a single length byte at s + 2, the data from s + 3. The event
    // keeps the length byte and the store a copy of the data its values use; they are read from there
    // on request, so every byte a value takes is checked here.
    std::size_t ReadMeta(std::size_t s, PackedEvent& event);

    // Keeps the current event's data: the `used` bytes from `from`, which must all be present. Texts
    // and byte arrays are checked as one range (a failure names their last byte), values byte by byte
    // (a failure names the first byte missing). Data of no bytes may start past the end.
    enum class Check { Range, Bytes };
    void KeepPayload(std::size_t from, std::size_t used, Check check = Check::Range) const;

    std::uint32_t ReadDelta(std::size_t i, std::size_t& k);

    std::uint8_t At(std::size_t x) const;
    std::string_view Text(std::size_t from, std::size_t length) const;
    [[noreturn]] void PastTheEnd(std::size_t x) const;

    std::span<const std::uint8_t> data_;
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

}  // namespace Quorvale::Synth::BinaryContent::detail
