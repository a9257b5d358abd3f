#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "content/BinaryContentHelper.h"
#include "content/EventStore.h"

namespace Quorvale::Synth::BinaryContent {

// One timed event of a track, a small handle on the file that read it: its readings are computed from
// the file's compact store when asked. A handle is valid as long as its file; the file's tracks and its
// combined track hand out handles on the same events, which compare equal.
class BinaryContentEvent {
public:
    // One per-kind value. Texts and byte arrays are views of the bytes kept by the file that read the
    // event, valid as long as that file.
    using Parameter = std::variant<std::monostate, std::uint8_t, std::uint32_t, double, std::string_view,
                                   std::span<const std::uint8_t>>;
    static constexpr std::size_t kParameterCount = 5;

    // The delta time in ticks; once the tracks are combined, the combined delta (from the event before
    // it in the combined track).
    std::uint32_t sampleTime() const;
    // The delta time in ticks as read.
    std::uint32_t deltaTime() const {
        if (packed_.code & detail::PackedEvent::kFirstInTrack) return packed_.tick;
        return packed_.tick - (*store_)[index_ - 1].tick;
    }
    // Ticks from the start of the event's own track, this event's delta included.
    std::uint64_t deltaTimeFromStart() const { return store_->TicksFromTrackStart(index_, packed_.tick); }

    BinaryContentHelper::MidiMetaEvent midiMetaEvent() const {
        const unsigned kind = packed_.code & detail::PackedEvent::kKindBits;
        return kind >= detail::PackedEvent::kMetaKind
                   ? static_cast<BinaryContentHelper::MidiMetaEvent>(kind - detail::PackedEvent::kMetaKind)
                   : BinaryContentHelper::MidiMetaEvent::None;
    }
    BinaryContentHelper::MidiChannelEvent midiChannelEvent() const {
        const unsigned kind = packed_.code & detail::PackedEvent::kKindBits;
        return kind < detail::PackedEvent::kMetaKind
                   ? static_cast<BinaryContentHelper::MidiChannelEvent>(kind)
                   : BinaryContentHelper::MidiChannelEvent::None;
    }
    std::uint8_t parameter1() const { return packed_.parameter1; }
    std::uint8_t parameter2() const { return packed_.parameter2; }
    // The channel (0 to 15) of a channel message; 0 for every other event.
    std::uint8_t channel() const { return IsMeta() ? 0 : packed_.channelOrLength; }
    // True for every event that is not a meta event, system messages included.
    bool isChannelEvent() const { return !IsMeta(); }

    // Value `index` (0 to 4) of the event's kind; empty where the kind has none:
    // - channel messages: [0] the channel (byte); note on/off and controller [1] parameter1 and
    //   [2] parameter2; program change [1] parameter1; pitch bend [1] the bend from -1 to 1 (double);
    // - text, copyright and track name: [0] the length (byte), [1] the text; instrument name, cue point,
    //   lyric and marker: [0] the text; channel prefix: [0] parameter1, [1] the byte after the length;
    //   tempo: [0] microseconds per quarter note (unsigned), [4] the length byte; SMPTE offset, time and
    //   key signature: [j] data byte j for j below the smaller of the length and 4; sequencer specific:
    //   [0] the data bytes, [4] the length byte.
    // Throws std::out_of_range for an index of 5 or more.
    Parameter Parameters(std::size_t index) const;

    // Which event of its file this is, counting the tracks' events in track then file order.
    std::uint32_t index() const { return index_; }
    friend bool operator==(const BinaryContentEvent& a, const BinaryContentEvent& b) {
        return a.store_ == b.store_ && a.index_ == b.index_;
    }

    // The handle of event `index` of `store`; `combinedPosition` is where it stands in the combined
    // order when known, else kUnknownPosition.
    static constexpr std::uint32_t kUnknownPosition = 0xFFFFFFFF;
    BinaryContentEvent(const detail::EventStore& store, std::uint32_t index,
                       std::uint32_t combinedPosition = kUnknownPosition)
        : store_(&store), packed_(store[index]), index_(index), position_(combinedPosition) {}

private:
    bool IsMeta() const {
        return (packed_.code & detail::PackedEvent::kKindBits) >= detail::PackedEvent::kMetaKind;
    }

    const detail::EventStore* store_;
    detail::PackedEvent packed_;
    std::uint32_t index_;
    std::uint32_t position_;
};

// The events of a track, or of the combined track, in order: a view of the file's store that hands out
// event handles. Valid as long as the file.
class BinaryContentEventList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BinaryContentEvent;
        using difference_type = std::ptrdiff_t;
        using reference = BinaryContentEvent;
        using pointer = void;

        iterator() = default;
        BinaryContentEvent operator*() const {
            return order_ ? BinaryContentEvent(*store_, order_[at_], at_) : BinaryContentEvent(*store_, at_);
        }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        friend class BinaryContentEventList;
        // Without an order, `at` counts events of the store; with one, positions in it.
        iterator(const detail::EventStore* store, const std::uint32_t* order, std::uint32_t at)
            : store_(store), order_(order), at_(at) {}
        const detail::EventStore* store_ = nullptr;
        const std::uint32_t* order_ = nullptr;
        std::uint32_t at_ = 0;
    };

    BinaryContentEventList() = default;
    // The events first to first + count - 1 of the store.
    BinaryContentEventList(const detail::EventStore& store, std::uint32_t first, std::uint32_t count)
        : store_(&store), first_(first), count_(count) {}
    // The events of the store in its combined order.
    explicit BinaryContentEventList(const detail::EventStore& store)
        : store_(&store), order_(store.CombinedOrder().data()), count_(store.size()) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    BinaryContentEvent operator[](std::size_t i) const {
        const auto at = static_cast<std::uint32_t>(i);
        return order_ ? BinaryContentEvent(*store_, order_[at], at)
                      : BinaryContentEvent(*store_, first_ + at);
    }
    // Throws std::out_of_range past the end.
    BinaryContentEvent at(std::size_t i) const;
    BinaryContentEvent front() const { return (*this)[0]; }
    BinaryContentEvent back() const { return (*this)[count_ - 1]; }
    iterator begin() const { return {store_, order_, order_ ? 0 : first_}; }
    iterator end() const { return {store_, order_, (order_ ? 0 : first_) + count_}; }

private:
    const detail::EventStore* store_ = nullptr;
    const std::uint32_t* order_ = nullptr;
    std::uint32_t first_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace Quorvale::Synth::BinaryContent
