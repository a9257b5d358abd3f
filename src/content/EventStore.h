#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Quorvale::Synth::BinaryContent {

namespace detail {

class TrackParser;

// Asks for huge pages for a large block not yet written: its first writing then takes one page fault
// for every 2 MB instead of every 4 KB. Only a hint.
void AdviseHugePages(const void* block, std::size_t size);

// One event as a file keeps it: 8 bytes, so that the events of a file take about twice its size. Every
// other reading of the event (its delta, its ticks from the track start, its combined delta, its
// per-kind values) follows from these, its neighbours and the file's few side tables.
struct PackedEvent {
    // The 32-bit running sum of the track's delta times up to this event (it wraps around).
    std::uint32_t tick;
    // The kind (kChannelKind + channel kind, kMetaKind + meta kind, or 0 for neither) and kFirstInTrack.
    std::uint8_t code;
    // A channel message's channel; a meta event's length byte.
    std::uint8_t channelOrLength;
    std::uint8_t parameter1;
    std::uint8_t parameter2;

    static constexpr std::uint8_t kKindBits = 0x1F;
    static constexpr std::uint8_t kMetaKind = 0x10;
    static constexpr std::uint8_t kFirstInTrack = 0x80;
};
static_assert(sizeof(PackedEvent) == 8);

// The events of a file, in track then file order, with what they need to answer for themselves: where
// each track starts, where a track's 32-bit tick wraps around, the meta events' data bytes, and once
// the tracks are combined, the combined order.
//
// Events are kept in a first block sized from the input, and past it in blocks of a fixed power-of-two
// count, so that the store grows without moving or copying what it holds and wastes at most one
// part-filled block.
class EventStore {
public:
    // `headEvents`: how many events the first block holds.
    explicit EventStore(std::size_t headEvents) : headSize_(static_cast<std::uint32_t>(headEvents)) {}

    std::uint32_t size() const { return size_; }
    const PackedEvent& operator[](std::uint32_t index) const {
        if (index < headSize_) [[likely]]
            return head_[index];
        index -= headSize_;
        return blocks_[index >> blockShift_][index & blockMask_];
    }

    // The events from `from` on, up to `to` or the end of the block holding `from`, whichever is first.
    std::span<const PackedEvent> Stretch(std::uint32_t from, std::uint32_t to) const {
        if (from < headSize_) return {head_.get() + from, std::min(to, headSize_) - from};
        const std::uint32_t at = from - headSize_;
        const std::uint32_t inBlock = at & blockMask_;
        return {blocks_[at >> blockShift_].get() + inBlock, std::min(to - from, blockMask_ + 1 - inBlock)};
    }

    // The ticks from the start of its own track of the event at `index`, whose 32-bit tick is `tick`.
    std::uint64_t TicksFromTrackStart(std::uint32_t index, std::uint32_t tick) const {
        if (wraps_.empty()) [[likely]]
            return tick;
        return WrappedTicksFromTrackStart(index, tick);
    }
    // The data bytes of meta event `index`, which has some.
    const std::uint8_t* Payload(std::uint32_t index) const;

    // The first event of each track, and one past the last track's.
    std::span<const std::uint32_t> TrackStarts() const { return trackStarts_; }

    bool Combined() const { return combinedOrder_ != nullptr; }
    std::span<const std::uint32_t> CombinedOrder() const {
        return {combinedOrder_.get(), Combined() ? size_ : 0};
    }
    // Where the event at `index` stands in the combined order (which must exist).
    std::uint32_t CombinedPosition(std::uint32_t index) const;
    // Merges the tracks' events into the combined order: by 32-bit tick, equal ticks in track then file
    // order.
    void Combine();

private:
    friend class TrackParser;

    std::uint64_t WrappedTicksFromTrackStart(std::uint32_t index, std::uint32_t tick) const;
    PackedEvent& At(std::uint32_t index) { return const_cast<PackedEvent&>(std::as_const(*this)[index]); }
    // Points the writing at a fresh block, which it returns; `bytesLeft` of the input are still to read.
    PackedEvent* NewBlock(std::size_t bytesLeft);

    std::unique_ptr<PackedEvent[]> head_;
    std::uint32_t headSize_;
    std::vector<std::unique_ptr<PackedEvent[]>> blocks_;
    unsigned blockShift_ = 0;
    std::uint32_t blockMask_ = 0;
    std::uint32_t size_ = 0;
    // Where the next event read is written, and the end of its block.
    PackedEvent* writeAt_ = nullptr;
    PackedEvent* writeEnd_ = nullptr;
    // The first event of each track, and one past the last track's.
    std::vector<std::uint32_t> trackStarts_;
    // The events at which a track's 32-bit tick wrapped around, ascending.
    std::vector<std::uint32_t> wraps_;
    // The meta events' data bytes (copied out of the input, which the file does not keep), and where
    // each meta event's start among them, ascending by event.
    std::vector<std::uint8_t> payloadBytes_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> payloadOffsets_;
    // Event indices in combined order; null until the tracks are combined.
    std::unique_ptr<std::uint32_t[]> combinedOrder_;
};

}  // namespace detail

}  // namespace Quorvale::Synth::BinaryContent
