/*
 * Computes an event's readings on request from its packed 8-byte record and the store's side
 * tables, and supplies the blocks that the store grows by while a file is read. Parsing must come
 * first: the lookups are binary searches that rely on tables filled in ascending event order.
 * Combining the tracks afterwards changes what sampleTime answers, since it then measures from the
 * neighbour in the merged order. Handles, and the texts and byte spans they return, point into the
 * store and must not outlive it.
 */
#include "content/BinaryContentEvent.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Quorvale::Synth::BinaryContent {

namespace {

using ChannelEvent = BinaryContentHelper::MidiChannelEvent;
using MetaEvent = BinaryContentHelper::MidiMetaEvent;

}  // namespace

namespace detail {

// Asks the kernel to back the whole 2 MB pages inside a large, still untouched block with huge pages:
// the first writing of a large block otherwise takes one page fault for every 4 KB. Only a hint: where
// huge pages are not offered, the block is used as it is.
void AdviseHugePages([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    // The start is rounded up and the end down, so memory outside the block is never advised: a
    // block from 3 MB to 9 MB gives 4 MB to 8 MB. A small block can leave `to` at or below `from`,
    // which the test below catches before the subtraction.
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

// The first call makes the head block, unless its size is 0; later calls append equal blocks. The
// memory is left uninitialised, so a slot must be written before it is read.
PackedEvent* EventStore::NewBlock(std::size_t bytesLeft) {
    if (!head_ && headSize_ > 0) {
        head_ = std::make_unique_for_overwrite<PackedEvent[]>(headSize_);
        AdviseHugePages(head_.get(), std::size_t{headSize_} * sizeof(PackedEvent));
        writeAt_ = head_.get();
        writeEnd_ = writeAt_ + headSize_;
        return writeAt_;
    }
    if (blocks_.empty()) {
        // The events left are about a quarter of the bytes left: blocks of an eighth of those waste
        // little.
        constexpr std::size_t kSmallestBlock = 256;
        // The size is chosen once, because indexing finds a block by shift and mask: with 100000
        // bytes left, 3125 rounds down to 2048 events, a shift of 11 and a mask of 2047.
        const std::size_t block = std::bit_floor(std::max(bytesLeft / 32, kSmallestBlock));
        blockShift_ = static_cast<unsigned>(std::countr_zero(block));
        blockMask_ = static_cast<std::uint32_t>(block - 1);
    }
    // Indices are 32-bit, the last value kept for "no position".
    if (headSize_ + ((blocks_.size() + 1) << blockShift_) > 0xFFFFFFFF)
        throw std::length_error("Too many events in one content file");
    blocks_.push_back(std::make_unique_for_overwrite<PackedEvent[]>(std::size_t{blockMask_} + 1));
    writeAt_ = blocks_.back().get();
    writeEnd_ = writeAt_ + blockMask_ + 1;
    return writeAt_;
}

// Each wrap in the event's own track, up to and including the event itself, adds 2^32. With tracks
// starting at 0 and 100 and wraps at 40 and 150, event 160 counts only the wrap at 150. Empty
// tracks share a start with the next one, and upper_bound then picks the last of them.
std::uint64_t EventStore::WrappedTicksFromTrackStart(std::uint32_t index, std::uint32_t tick) const {
    const auto track = std::upper_bound(trackStarts_.begin(), trackStarts_.end(), index) - 1;
    const auto from = std::lower_bound(wraps_.begin(), wraps_.end(), *track);
    const auto to = std::upper_bound(from, wraps_.end(), index);
    return static_cast<std::uint64_t>(to - from) << 32 | tick;
}

const std::uint8_t* EventStore::Payload(std::uint32_t index) const {
    // The search does not check that the entry found belongs to `index`, so callers must ask only
    // for events whose data was kept.
    auto entry = std::lower_bound(payloadOffsets_.begin(), payloadOffsets_.end(), index,
                                  [](const auto& e, std::uint32_t i) { return e.first < i; });
    return payloadBytes_.data() + entry->second;
}

std::uint32_t EventStore::CombinedPosition(std::uint32_t index) const {
    // The combined order is ascending by (tick, index).
    const std::uint32_t tick = (*this)[index].tick;
    const auto order = CombinedOrder();
    // The comparison ignores its second argument and uses the captured tick and index, since the
    // order is sorted by that pair. Every pair is distinct, so the search lands on the event
    // itself.
    auto at = std::lower_bound(order.begin(), order.end(), index, [&](std::uint32_t e, std::uint32_t) {
        const std::uint32_t t = (*this)[e].tick;
        return t < tick || (t == tick && e < index);
    });
    return static_cast<std::uint32_t>(at - order.begin());
}

}  // namespace detail

std::uint32_t BinaryContentEvent::sampleTime() const {
    if (!store_->Combined()) return deltaTime();
    // Handles from the combined list already know their position; those from a track need the
    // search. At ticks 360 and 480 the later of two neighbours answers 120, even if they come from
    // different tracks.
    const std::uint32_t position =
        position_ != kUnknownPosition ? position_ : store_->CombinedPosition(index_);
    if (position == 0) return packed_.tick;
    return packed_.tick - (*store_)[store_->CombinedOrder()[position - 1]].tick;
}

BinaryContentEvent BinaryContentEventList::at(std::size_t i) const {
    if (i >= count_)
        throw std::out_of_range("Event " + std::to_string(i) + " of a list of " + std::to_string(count_));
    return (*this)[i];
}

BinaryContentEvent::Parameter BinaryContentEvent::Parameters(std::size_t index) const {
    if (index >= kParameterCount)
        throw std::out_of_range("An event has " + std::to_string(kParameterCount) + " parameters, not " +
                                std::to_string(index + 1));
    const std::uint8_t parameter1 = packed_.parameter1;
    const std::uint8_t parameter2 = packed_.parameter2;
    if (!IsMeta()) {
        // System messages and unrecognised meta types have both kinds None and no values.
        if (midiChannelEvent() == ChannelEvent::None) return {};
        if (index == 0) return packed_.channelOrLength;
        switch (midiChannelEvent()) {
            case ChannelEvent::Note_On:
            case ChannelEvent::Note_Off:
            case ChannelEvent::Controller:
                if (index == 1) return parameter1;
                if (index == 2) return parameter2;
                return {};
            case ChannelEvent::Program_Change:
                if (index == 1) return parameter1;
                return {};
            case ChannelEvent::Pitch_Bend:
                // The two 7-bit halves form a value centred on 8192, scaled by 1/8192: bytes 0 and
                // 96 give 12288 - 8192 = 4096, so 0.5.
                if (index == 1) return (parameter2 * 128 + parameter1 - 8192) * 0.0001220703125;
                return {};
            default:  // aftertouch of either kind
                return {};
        }
    }

    // Data is kept for the kinds that have values, and only when they have some bytes.
    const std::uint8_t length = packed_.channelOrLength;
    auto payload = [this] { return store_->Payload(index_); };
    auto text = [&] {
        // No entry is kept for an empty text, so looking one up would find another event's data or
        // run off the table.
        if (length == 0) return std::string_view();
        return std::string_view(reinterpret_cast<const char*>(payload()), length);
    };
    switch (midiMetaEvent()) {
        case MetaEvent::Text_Event:
        case MetaEvent::Copyright_Notice:
        case MetaEvent::Sequence_Or_Track_Name:
            if (index == 0) return length;
            if (index == 1) return text();
            return {};
        case MetaEvent::Instrument_Name:
        case MetaEvent::Cue_Point:
        case MetaEvent::Lyric_Text:
        case MetaEvent::Marker_Text:
            if (index == 0) return text();
            return {};
        case MetaEvent::Midi_Channel_Prefix_Assignment:
            if (index == 0) return parameter1;
            // The parser keeps this one byte whatever the length byte says, so no length test is
            // needed.
            if (index == 1) return payload()[0];
            return {};
        case MetaEvent::Tempo:
            if (index == 0) {
                const std::uint8_t* data = payload();
                // Three bytes are likewise always kept, highest first: 07 A1 20 gives 500000. The
                // cast selects the variant's unsigned alternative, as the shifts yield a signed
                // int.
                return static_cast<std::uint32_t>(data[0] << 16 | data[1] << 8 | data[2]);
            }
            if (index == 4) return length;
            return {};
        case MetaEvent::Smpte_Offset:
        case MetaEvent::Time_Signature:
        case MetaEvent::Key_Signature:
            // This bound matches the number of bytes the parser keeps for these kinds, so a longer
            // event still has only four values.
            if (index < std::min<std::size_t>(length, 4)) return payload()[index];
            return {};
        case MetaEvent::Sequencer_Specific_Event:
            if (index == 0) {
                if (length == 0) return std::span<const std::uint8_t>();
                return std::span<const std::uint8_t>(payload(), length);
            }
            if (index == 4) return length;
            return {};
        default:  // sequence number, end of track
            return {};
    }
}

}  // namespace Quorvale::Synth::BinaryContent
