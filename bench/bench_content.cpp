// Reading song content and generating its notes, from a 1 MB content file of 16 tracks.
#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <vector>

#include "content/BinaryContentFile.h"
#include "content/BinaryContentWriter.h"
#include "content/ContentNoteGenerator.h"
#include "services/Development.h"

namespace {

using Quorvale::Synth::BinaryContent::BinaryContentFile;
using Quorvale::Synth::BinaryContent::BinaryContentWriter;

// 16 tracks of notes with random pitches (every band), gaps and lengths, to about 1 MB.
const std::vector<std::uint8_t>& Content() {
    static const std::vector<std::uint8_t> bytes = [] {
        constexpr std::size_t kTarget = 1 << 20;
        constexpr int kTracks = 16;
        std::uint32_t seed = 12345;
        auto next = [&](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        // A note is two events of about 4.5 bytes each.
        const std::size_t notesPerTrack = kTarget / kTracks / 9;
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
        return writer.Bytes();
    }();
    return bytes;
}

void BM_ParseContent(benchmark::State& state) {
    const auto& bytes = Content();
    for (auto _ : state) {
        BinaryContentFile file(bytes);
        benchmark::DoNotOptimize(file.tracks.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseContent)->Unit(benchmark::kMillisecond);

void BM_ParseAndCombineContent(benchmark::State& state) {
    const auto& bytes = Content();
    for (auto _ : state) {
        BinaryContentFile file(bytes);
        benchmark::DoNotOptimize(file.CombinedTrack());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseAndCombineContent)->Unit(benchmark::kMillisecond);

// Parsing, merging the tracks, pairing the notes and keeping one band.
void BM_GenerateNotes(benchmark::State& state) {
    Development::SetActiveLog(false);
    const std::any source(Content());
    Quorvale::Data::ContentNoteGenerator generator;
    std::size_t count = 0;
    for (auto _ : state) {
        generator.GenerateNotes(
            source, Quorvale::Data::Difficulty::Easy, nullptr,
            [&](const std::vector<Quorvale::Data::NoteData>& notes) { count = notes.size(); }, nullptr);
    }
    state.counters["notes"] = static_cast<double>(count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Content().size()));
}
BENCHMARK(BM_GenerateNotes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
