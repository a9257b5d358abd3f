#include "content/EventStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Quorvale::Synth::BinaryContent {

namespace detail {

// Asks the kernel to back the whole 2 MB pages inside a large, still untouched block with huge pages:
// the first writing of a large block otherwise takes one page fault for every 4 KB. Only a hint: where
// huge pages are not offered, the block is used as it is.
void AdviseHugePages([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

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

std::uint64_t EventStore::WrappedTicksFromTrackStart(std::uint32_t index, std::uint32_t tick) const {
    const auto track = std::upper_bound(trackStarts_.begin(), trackStarts_.end(), index) - 1;
    const auto from = std::lower_bound(wraps_.begin(), wraps_.end(), *track);
    const auto to = std::upper_bound(from, wraps_.end(), index);
    return static_cast<std::uint64_t>(to - from) << 32 | tick;
}

const std::uint8_t* EventStore::Payload(std::uint32_t index) const {
    auto entry = std::lower_bound(payloadOffsets_.begin(), payloadOffsets_.end(), index,
                                  [](const auto& e, std::uint32_t i) { return e.first < i; });
    return payloadBytes_.data() + entry->second;
}

std::uint32_t EventStore::CombinedPosition(std::uint32_t index) const {
    // The combined order is ascending by (tick, index).
    const std::uint32_t tick = (*this)[index].tick;
    const auto order = CombinedOrder();
    auto at = std::lower_bound(order.begin(), order.end(), index, [&](std::uint32_t e, std::uint32_t) {
        const std::uint32_t t = (*this)[e].tick;
        return t < tick || (t == tick && e < index);
    });
    return static_cast<std::uint32_t>(at - order.begin());
}

namespace {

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

}  // namespace Quorvale::Synth::BinaryContent
