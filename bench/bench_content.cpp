// Reading song content: parsing (BinaryContentFile), merging the tracks (CombineTracks) and generating
// the notes, on files of 100 KB, 1 MB and 10 MB of 16 tracks. Each is shown next to its floor, the least
// work any reader of the same file must do, measured here on the same bytes:
// - parse floors: one pass that decodes every event's delta time and status and steps over its data,
//   and the first writing of as many fresh events as the file holds;
// - merge floor: one pass that writes every event's index in order (the merge's output).
// Goals: parse at least 400 MB/s at every size, peak memory at most 3 x the file, the merge no slower
// than the parse. "peak_x" is the peak of the heap during the work over the file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <any>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "content/BinaryContentFile.h"
#include "content/BinaryContentWriter.h"
#include "content/ContentNoteGenerator.h"
#include "services/Development.h"

// The heap in use and its peak, counted by the program's allocation functions.
namespace {
std::atomic<std::int64_t> heapInUse{0};
std::atomic<std::int64_t> heapPeak{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    std::int64_t now = heapInUse += static_cast<std::int64_t>(malloc_usable_size(p));
    std::int64_t peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void Release(void* p) {
    if (!p) return;
    heapInUse -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

using Quorvale::Synth::BinaryContent::BinaryContentFile;
using Quorvale::Synth::BinaryContent::BinaryContentWriter;

// 16 tracks of notes with random pitches (every band), gaps and lengths, to about `target` bytes.
const std::vector<std::uint8_t>& Content(std::size_t target) {
    static std::map<std::size_t, std::vector<std::uint8_t>> made;
    auto& bytes = made[target];
    if (!bytes.empty()) return bytes;
    constexpr int kTracks = 16;
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    // A note is two events of about 4.5 bytes each.
    const std::size_t notesPerTrack = target / kTracks / 9;
    BinaryContentWriter writer(480);
    for (int t = 0; t < kTracks; ++t) {
        std::vector<BinaryContentWriter::Note> notes;
        notes.reserve(notesPerTrack);
        std::uint32_t tick = 0;
        for (std::size_t n = 0; n < notesPerTrack; ++n) {
            tick += next(240);
            notes.push_back({tick, 10 + next(400), static_cast<std::uint8_t>(60 + next(65)), 100, 0});
        }
        writer.AddTrack(notes, "track");
    }
    bytes = writer.Bytes();
    return bytes;
}

std::size_t SizeOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0)) * 1024;
}

void Report(benchmark::State& state, std::size_t fileSize, std::int64_t peak) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
    state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(fileSize);
}

void BM_ParseContent(benchmark::State& state) {
    const auto& bytes = Content(SizeOf(state));
    std::int64_t peak = 0;
    for (auto _ : state) {
        heapPeak = heapInUse.load();
        std::int64_t before = heapInUse.load();
        {
            BinaryContentFile file(bytes);
            benchmark::DoNotOptimize(file.tracks.data());
        }
        peak = std::max(peak, heapPeak.load() - before);
    }
    Report(state, bytes.size(), peak);
}

// The least a parse must do: decode each event's delta and status, step over its data bytes.
void BM_FloorParseScan(benchmark::State& state) {
    const auto& bytes = Content(SizeOf(state));
    for (auto _ : state) {
        std::uint64_t ticks = 0;
        std::size_t i = 14;
        while (i + 8 <= bytes.size()) {
            if (bytes[i] == 'M' && bytes[i + 1] == 'T') {  // a track chunk header
                i += 8;
                continue;
            }
            std::uint32_t delta = 0;
            std::uint8_t b;
            do {
                b = bytes[i++];
                delta = delta << 7 | (b & 0x7F);
            } while (b & 0x80);
            ticks += delta;
            std::uint8_t status = bytes[i];
            if (status == 0xFF) {
                i += 3 + bytes[i + 2];
            } else {
                i += (status & 0x80) ? 3 : 2;
            }
        }
        benchmark::DoNotOptimize(ticks);
    }
    Report(state, bytes.size(), 0);
}

// What storing the events alone costs: one fresh block of as many events as the file holds, as the
// reader keeps them, written once. Its first touch (page faults) bounds any reader that keeps every
// event.
void BM_FloorStoreEvents(benchmark::State& state) {
    const auto& bytes = Content(SizeOf(state));
    std::size_t count = 0;
    for (const auto& track : BinaryContentFile(bytes).tracks) count += track.midiEvents.size();
    for (auto _ : state) {
        std::vector<Quorvale::Synth::BinaryContent::detail::PackedEvent> events(count);
        benchmark::DoNotOptimize(events.data());
    }
    Report(state, bytes.size(), 0);
}

void BM_CombineTracks(benchmark::State& state) {
    const auto& bytes = Content(SizeOf(state));
    std::int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<BinaryContentFile>(bytes);
        heapPeak = heapInUse.load();
        std::int64_t before = heapInUse.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(file->CombinedTrack());
        state.PauseTiming();
        peak = std::max(peak, heapPeak.load() - before);
        file.reset();
        state.ResumeTiming();
    }
    Report(state, bytes.size(), peak);
}

// The least a merge must do: write each event's index once, in order.
void BM_FloorMergeOutput(benchmark::State& state) {
    const auto& bytes = Content(SizeOf(state));
    std::size_t count = 0;
    for (const auto& track : BinaryContentFile(bytes).tracks) count += track.midiEvents.size();
    for (auto _ : state) {
        auto out = std::make_unique_for_overwrite<std::uint32_t[]>(count);
        for (std::size_t j = 0; j < count; ++j) out[j] = static_cast<std::uint32_t>(j);
        benchmark::DoNotOptimize(out.get());
    }
    Report(state, bytes.size(), 0);
}

// Parsing and merging together: the peak of the whole reading.
void BM_ParseAndCombineContent(benchmark::State& state) {
    const auto& bytes = Content(SizeOf(state));
    std::int64_t peak = 0;
    for (auto _ : state) {
        heapPeak = heapInUse.load();
        std::int64_t before = heapInUse.load();
        {
            BinaryContentFile file(bytes);
            benchmark::DoNotOptimize(file.CombinedTrack());
        }
        peak = std::max(peak, heapPeak.load() - before);
    }
    Report(state, bytes.size(), peak);
}

// Parsing, merging the tracks, pairing the notes and keeping one band.
void BM_GenerateNotes(benchmark::State& state) {
    Development::SetActiveLog(false);
    const std::any source(Content(SizeOf(state)));
    Quorvale::Data::ContentNoteGenerator generator;
    std::size_t count = 0;
    for (auto _ : state) {
        generator.GenerateNotes(
            source, Quorvale::Data::Difficulty::Easy, nullptr,
            [&](const std::vector<Quorvale::Data::NoteData>& notes) { count = notes.size(); }, nullptr);
    }
    state.counters["notes"] = static_cast<double>(count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Content(SizeOf(state)).size()));
}

// Sizes in KB.
#define MOLEHOP_CONTENT_SIZES ->Arg(100)->Arg(1024)->Arg(10240)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ParseContent) MOLEHOP_CONTENT_SIZES;
BENCHMARK(BM_FloorParseScan) MOLEHOP_CONTENT_SIZES;
BENCHMARK(BM_FloorStoreEvents) MOLEHOP_CONTENT_SIZES;
BENCHMARK(BM_CombineTracks) MOLEHOP_CONTENT_SIZES;
BENCHMARK(BM_FloorMergeOutput) MOLEHOP_CONTENT_SIZES;
BENCHMARK(BM_ParseAndCombineContent) MOLEHOP_CONTENT_SIZES;
BENCHMARK(BM_GenerateNotes)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
