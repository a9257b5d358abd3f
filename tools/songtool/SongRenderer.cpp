#include "SongRenderer.h"

#include <ebur128.h>
#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "MidiFile.h"
#include "VorbisWriter.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/File.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBlock = 1024;
// The synthesiser hands its samples on in chunks of this many frames.
constexpr std::size_t kChunkFrames = 16 * kBlock;
constexpr double kMaxTail = 4.0;
// The loudness is first estimated from a pass at half the rate with linear interpolation, which takes
// about 45 % of the time of the real pass and on the shipped songs comes within 0.17 LU of it. When the
// real pass measures a loudness further than this from the estimate, the song is encoded again with the
// measured gain; nobody hears a quarter of a loudness unit.
constexpr double kEstimateTolerance = 0.25;

// Makes a C library's free function part of the pointer's type, so each handle is released on
// every way out, exceptions included.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Settings = std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
// Deleter needs a function that returns void; this wrapper fits whatever delete_fluid_player
// returns.
void DeletePlayer(fluid_player_t* p) {
    delete_fluid_player(p);
}
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, DeletePlayer>>;

// FluidSynth logs nothing of its own; a failing call is reported by the code that made it.
void QuietLog() {
    // A null function silences that level. The setting holds for the whole process, not for one
    // synthesiser.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG, FLUID_ERR})
        fluid_set_log_function(level, nullptr, nullptr);
}

// Renders one block onto the end of `samples`; returns its peak.
float RenderBlock(fluid_synth_t* synth, std::vector<float>& samples) {
    // Remembered as an index because the resize may move the buffer; the pointers below are taken
    // after it.
    std::size_t at = samples.size();
    samples.resize(at + 2 * kBlock);
    // Both channels go into the same array, left from offset 0 and right from offset 1, each with
    // a stride of 2, which interleaves them as L R L R.
    fluid_synth_write_float(synth, kBlock, samples.data() + at, 0, 2, samples.data() + at, 1, 2);
    float peak = 0;
    for (std::size_t i = at; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// Plays the whole file through the synthesiser at `rate`, then lets the last notes ring out (at most
// kMaxTail), handing the interleaved stereo samples to `take` in chunks of about kChunkFrames; `take`
// may move a chunk away.
void Play(std::span<const std::uint8_t> midi, const std::string& soundFont, int rate, int interpolation,
          const std::function<void(std::vector<float>&)>& take) {
    // Two synthesisers set up at the same time in one process can play at wrong levels (an estimate
    // came out 10 dB off), so they are set up one at a time; they play side by side after that.
    static std::mutex setUp;
    std::unique_lock setting(setUp);
    QuietLog();
    ::Settings config(new_fluid_settings());
    fluid_settings_setnum(config.get(), "synth.sample-rate", rate);
    fluid_settings_setstr(config.get(), "player.timing-source", "sample");
    fluid_settings_setint(config.get(), "synth.lock-memory", 0);
    // Only the samples the song plays are read from the soundfont.
    fluid_settings_setint(config.get(), "synth.dynamic-sample-loading", 1);
    Synth synth(new_fluid_synth(config.get()));
    if (!synth) throw std::runtime_error("cannot start the synthesiser");
    if (!fs::is_regular_file(soundFont) ||
        fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the soundfont " + soundFont);
    fluid_synth_set_interp_method(synth.get(), -1, interpolation);
    Player player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        throw std::runtime_error("the synthesiser cannot play this MIDI");
    setting.unlock();

    std::vector<float> chunk;
    chunk.reserve(2 * kChunkFrames);
    auto block = [&] {
        float peak = RenderBlock(synth.get(), chunk);
        if (chunk.size() >= 2 * kChunkFrames) {
            take(chunk);
            chunk.clear();
            chunk.reserve(2 * kChunkFrames);
        }
        return peak;
    };
    // The player keeps counting for seconds after the file's last tick; the file ends there.
    auto playing = [&] {
        int total = fluid_player_get_total_ticks(player.get());
        return fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING &&
               (total <= 0 || fluid_player_get_current_tick(player.get()) < total);
    };
    while (playing()) block();
    // The tail: until the reverb and the last releases have died away.
    auto most = static_cast<std::size_t>(kMaxTail * rate / kBlock);
    for (std::size_t i = 0; i < most && block() > 1e-4f;) ++i;
    if (!chunk.empty()) take(chunk);
}

// The integrated loudness (EBU R128) of interleaved stereo samples added piece by piece.
class LoudnessMeter {
public:
    explicit LoudnessMeter(int rate)
        : state_(ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I)) {
        if (!state_) throw std::runtime_error("cannot measure loudness");
    }
    void Add(std::span<const float> samples) {
        ebur128_add_frames_float(state_.get(), samples.data(), samples.size() / 2);
    }
    // LUFS; minus infinity for silence.
    double Integrated() const {
        double loudness = -HUGE_VAL;
        ebur128_loudness_global(state_.get(), &loudness);
        return loudness;
    }

private:
    struct Destroy {
        void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
    };
    std::unique_ptr<ebur128_state, Destroy> state_;
};

// Thrown for a song with nothing to hear; Render names the MIDI file in the message.
class SilentSong : public std::runtime_error {
public:
    SilentSong() : std::runtime_error("the song renders to silence") {}
};

bool Audible(double loudness) {
    return std::isfinite(loudness) && loudness >= -70;
}

// The gain that brings audio of the `measured` loudness to `target`; throws SilentSong for silence.
float GainTo(double target, double measured) {
    if (!Audible(measured)) throw SilentSong();
    return static_cast<float>(std::pow(10.0, (target - measured) / 20));
}

// Scales the samples; above the knee, peaks bend smoothly towards full scale instead of clipping.
void ScaleAndLimit(std::span<float> samples, float gain) {
    constexpr float knee = 0.8f, room = 1 - knee;
    for (float& s : samples) {
        float x = s * gain, size = std::fabs(x);
        s = size <= knee ? x : std::copysign(knee + room * std::tanh((size - knee) / room), x);
    }
}

// Scales a copy of `chunk` into `scaled` and encodes it.
void EncodeScaled(VorbisWriter& writer, const std::vector<float>& chunk, float gain,
                  std::vector<float>& scaled) {
    scaled.assign(chunk.begin(), chunk.end());
    ScaleAndLimit(scaled, gain);
    writer.Write(scaled);
}

// The song's samples as the synthesiser makes them: one thread appends chunks, another reads them in
// order as they come. A chunk never moves once appended (a deque keeps its elements in place), so the
// reader uses it outside the lock.
class ChunkStream {
public:
    void Append(std::vector<float>&& chunk) {
        {
            std::lock_guard lock(mutex_);
            chunks_.push_back(std::move(chunk));
        }
        ready_.notify_one();
    }
    void Close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    // The chunk at `index` once it is appended; null when the stream closes without it.
    const std::vector<float>* Wait(std::size_t index) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return index < chunks_.size() || closed_; });
        return index < chunks_.size() ? &chunks_[index] : nullptr;
    }
    // Every chunk; for when no thread appends any more.
    const std::deque<std::vector<float>>& All() const { return chunks_; }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::vector<float>> chunks_;
    bool closed_ = false;
};

struct Loudnesses {
    double estimate = 0, measured = 0;
};

// The encoding thread's part: estimates the loudness from a pass of its own at half the rate, then
// scales and encodes the real pass's chunks with the estimate's gain as they come, measuring their
// loudness exactly. Encodes nothing when the estimate hears silence.
Loudnesses EstimateThenEncode(ChunkStream& stream, std::span<const std::uint8_t> midi,
                              const SongRenderer::Settings& settings, const std::string& path) {
    Loudnesses result;
    int estimateRate = std::max(8000, settings.sampleRate / 2);
    LoudnessMeter estimator(estimateRate);
    Play(midi, settings.soundFont, estimateRate, FLUID_INTERP_LINEAR,
         [&](std::vector<float>& chunk) { estimator.Add(chunk); });
    result.estimate = estimator.Integrated();
    std::optional<VorbisWriter> writer;
    float gain = 0;
    if (Audible(result.estimate)) {
        gain = GainTo(settings.loudness, result.estimate);
        writer.emplace(path, settings.sampleRate, settings.quality);
    }
    LoudnessMeter meter(settings.sampleRate);
    std::vector<float> scaled;
    for (std::size_t i = 0; const std::vector<float>* chunk = stream.Wait(i); ++i) {
        meter.Add(*chunk);
        if (writer) EncodeScaled(*writer, *chunk, gain, scaled);
    }
    if (writer) writer->Finish();
    result.measured = meter.Integrated();
    return result;
}

// Synthesis is the long part, and the encoding needs the gain, which depends on the whole song's
// loudness; so a second thread encodes with the gain of an estimate while this one synthesises. Should
// the exact loudness miss the estimate by more than kEstimateTolerance, the kept chunks are encoded again
// with the exact gain. Either way the output depends only on the input: the same song makes the same
// bytes.
void RenderToOgg(std::span<const std::uint8_t> midi, const SongRenderer::Settings& settings,
                 const std::string& path) {
    ChunkStream stream;
    Loudnesses loudness;
    std::exception_ptr failure;
    std::thread encoder([&] {
        try {
            loudness = EstimateThenEncode(stream, midi, settings, path);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    {
        // However synthesis ends, the stream closes, so the encoder waits for no chunk that never comes.
        struct CloseAndJoin {
            ChunkStream& stream;
            std::thread& encoder;
            ~CloseAndJoin() {
                stream.Close();
                encoder.join();
            }
        } finish{stream, encoder};
        Play(midi, settings.soundFont, settings.sampleRate, FLUID_INTERP_DEFAULT,
             [&](std::vector<float>& chunk) { stream.Append(std::move(chunk)); });
    }
    if (failure) std::rethrow_exception(failure);
    float gain = GainTo(settings.loudness, loudness.measured);
    if (std::fabs(loudness.measured - loudness.estimate) <= kEstimateTolerance) return;
    VorbisWriter writer(path, settings.sampleRate, settings.quality);
    std::vector<float> scaled;
    for (const std::vector<float>& chunk : stream.All()) EncodeScaled(writer, chunk, gain, scaled);
    writer.Finish();
}

void Discard(const fs::path& partial) {
    std::error_code ignored;
    fs::remove(partial, ignored);
}

// The hash of everything a render depends on; the leading version changes whenever the rendering does.
std::string CacheKey(std::span<const std::uint8_t> midi, const SongRenderer::Settings& settings) {
    std::error_code ignored;
    std::string recipe = "render 3|" + settings.soundFont + "|" +
                         std::to_string(fs::file_size(settings.soundFont, ignored)) + "|" +
                         std::to_string(settings.sampleRate) + "|" + std::to_string(settings.loudness) + "|" +
                         std::to_string(settings.quality) + "|";
    std::vector<std::uint8_t> all(recipe.begin(), recipe.end());
    all.insert(all.end(), midi.begin(), midi.end());
    return Engine::Crypto::ToHex(Engine::Crypto::Sha256(all));
}

}  // namespace

SongRenderer::Audio SongRenderer::Synthesize(std::span<const std::uint8_t> midi, const Settings& settings) {
    Audio audio;
    audio.sampleRate = settings.sampleRate;
    Play(midi, settings.soundFont, settings.sampleRate, FLUID_INTERP_DEFAULT, [&](std::vector<float>& chunk) {
        audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.end());
    });
    return audio;
}

double SongRenderer::Loudness(const Audio& audio) {
    LoudnessMeter meter(audio.sampleRate);
    meter.Add(audio.samples);
    return meter.Integrated();
}

void SongRenderer::Normalize(Audio& audio, double loudness) {
    ScaleAndLimit(audio.samples, GainTo(loudness, Loudness(audio)));
}

// The comparison is case-sensitive, so ".OGG" is refused.
SongRenderer::Encoding SongRenderer::EncodingOf(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    if (extension == ".ogg") return Encoding::OggVorbis;
    if (extension == ".flac") return Encoding::Flac;
    if (extension == ".wav") return Encoding::Wav;
    throw std::invalid_argument("cannot tell the encoding of " + path + " (give .ogg, .flac or .wav)");
}

void SongRenderer::Write(const Audio& audio, const std::string& path, Encoding encoding, double quality) {
    if (encoding == Encoding::OggVorbis) {
        VorbisWriter writer(path, audio.sampleRate, quality);
        writer.Write(audio.samples);
        writer.Finish();
        return;
    }
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = 2;
    info.format =
        encoding == Encoding::Flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // In blocks: the encoder takes stack space in proportion to one write.
    auto frames = static_cast<sf_count_t>(audio.samples.size() / 2);
    bool written = true;
    for (sf_count_t at = 0; at < frames && written; at += kBlock) {
        sf_count_t count = std::min<sf_count_t>(kBlock, frames - at);
        written = sf_writef_float(file, audio.samples.data() + 2 * at, count) == count;
    }
    if (sf_close(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

bool SongRenderer::Render(const std::string& midiPath, const std::string& audioPath, const Settings& settings,
                          const std::string& cacheFolder) {
    Encoding encoding = EncodingOf(audioPath);
    std::vector<std::uint8_t> midi;
    if (auto error = Engine::File::ReadAllBytes(midiPath, midi, Engine::FileLimits::kCatalogue))
        throw std::runtime_error("cannot read " + midiPath + ": " + error.message());
    try {
        MidiFile::Parse(midi);  // the synthesiser's own reader says little about a broken file
    } catch (const MidiFormatError& e) {
        throw std::runtime_error(midiPath + ": " + e.what());
    }
    fs::path cached;
    if (!cacheFolder.empty()) {
        cached =
            fs::path(cacheFolder) / (CacheKey(midi, settings) + fs::path(audioPath).extension().string());
        if (fs::is_regular_file(cached)) {
            fs::copy_file(cached, audioPath, fs::copy_options::overwrite_existing);
            return true;
        }
        fs::create_directories(cacheFolder);
    }
    // Written beside the target and renamed, so an interrupted render leaves no half file behind.
    fs::path target = cached.empty() ? fs::path(audioPath) : cached;
    fs::path partial = target.string() + ".part";
    try {
        if (encoding == Encoding::OggVorbis) {
            RenderToOgg(midi, settings, partial.string());
        } else {
            Audio audio = Synthesize(midi, settings);
            Normalize(audio, settings.loudness);
            Write(audio, partial.string(), encoding, settings.quality);
        }
    } catch (const SilentSong& e) {
        Discard(partial);
        throw std::runtime_error(midiPath + ": " + e.what());
    } catch (...) {
        Discard(partial);
        throw;
    }
    fs::rename(partial, target);
    if (!cached.empty()) fs::copy_file(cached, audioPath, fs::copy_options::overwrite_existing);
    return false;
}
