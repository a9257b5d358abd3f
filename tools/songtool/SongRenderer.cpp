#include "SongRenderer.h"

#include <ebur128.h>
#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "MidiFile.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/File.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBlock = 1024;
constexpr double kMaxTail = 4.0;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Settings = std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
void DeletePlayer(fluid_player_t* p) {
    delete_fluid_player(p);
}
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, DeletePlayer>>;

// FluidSynth logs nothing of its own; a failing call is reported by the code that made it.
void QuietLog() {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG, FLUID_ERR})
        fluid_set_log_function(level, nullptr, nullptr);
}

// Renders one block; returns its peak.
float RenderBlock(fluid_synth_t* synth, std::vector<float>& samples) {
    std::size_t at = samples.size();
    samples.resize(at + 2 * kBlock);
    fluid_synth_write_float(synth, kBlock, samples.data() + at, 0, 2, samples.data() + at, 1, 2);
    float peak = 0;
    for (std::size_t i = at; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// The hash of everything a render depends on; the leading version changes whenever the rendering does.
std::string CacheKey(std::span<const std::uint8_t> midi, const SongRenderer::Settings& settings) {
    std::error_code ignored;
    std::string recipe = "render 2|" + settings.soundFont + "|" +
                         std::to_string(fs::file_size(settings.soundFont, ignored)) + "|" +
                         std::to_string(settings.sampleRate) + "|" + std::to_string(settings.loudness) + "|" +
                         std::to_string(settings.quality) + "|";
    std::vector<std::uint8_t> all(recipe.begin(), recipe.end());
    all.insert(all.end(), midi.begin(), midi.end());
    return Engine::Crypto::ToHex(Engine::Crypto::Sha256(all));
}

}  // namespace

SongRenderer::Audio SongRenderer::Synthesize(std::span<const std::uint8_t> midi, const Settings& settings) {
    QuietLog();
    ::Settings config(new_fluid_settings());
    fluid_settings_setnum(config.get(), "synth.sample-rate", settings.sampleRate);
    fluid_settings_setstr(config.get(), "player.timing-source", "sample");
    fluid_settings_setint(config.get(), "synth.lock-memory", 0);
    // Only the samples the song plays are read from the soundfont.
    fluid_settings_setint(config.get(), "synth.dynamic-sample-loading", 1);
    Synth synth(new_fluid_synth(config.get()));
    if (!synth) throw std::runtime_error("cannot start the synthesiser");
    if (!fs::is_regular_file(settings.soundFont) ||
        fluid_synth_sfload(synth.get(), settings.soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the soundfont " + settings.soundFont);
    Player player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        throw std::runtime_error("the synthesiser cannot play this MIDI");

    Audio audio;
    audio.sampleRate = settings.sampleRate;
    // The player keeps counting for seconds after the file's last tick; the file ends there.
    auto playing = [&] {
        int total = fluid_player_get_total_ticks(player.get());
        return fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING &&
               (total <= 0 || fluid_player_get_current_tick(player.get()) < total);
    };
    while (playing()) RenderBlock(synth.get(), audio.samples);
    // The tail: until the reverb and the last releases have died away.
    auto most = static_cast<std::size_t>(kMaxTail * settings.sampleRate / kBlock);
    for (std::size_t i = 0; i < most && RenderBlock(synth.get(), audio.samples) > 1e-4f;) ++i;
    return audio;
}

void SongRenderer::Normalize(Audio& audio, double loudness) {
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
        ebur128_init(2, static_cast<unsigned long>(audio.sampleRate), EBUR128_MODE_I),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!meter) throw std::runtime_error("cannot measure loudness");
    ebur128_add_frames_float(meter.get(), audio.samples.data(), audio.samples.size() / 2);
    double measured = -HUGE_VAL;
    ebur128_loudness_global(meter.get(), &measured);
    if (!std::isfinite(measured) || measured < -70) throw std::runtime_error("the song renders to silence");
    auto gain = static_cast<float>(std::pow(10.0, (loudness - measured) / 20));
    // Above the knee, peaks bend smoothly towards full scale instead of clipping.
    constexpr float knee = 0.8f, room = 1 - knee;
    for (float& s : audio.samples) {
        float x = s * gain, size = std::fabs(x);
        s = size <= knee ? x : std::copysign(knee + room * std::tanh((size - knee) / room), x);
    }
}

SongRenderer::Encoding SongRenderer::EncodingOf(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    if (extension == ".ogg") return Encoding::OggVorbis;
    if (extension == ".flac") return Encoding::Flac;
    if (extension == ".wav") return Encoding::Wav;
    throw std::invalid_argument("cannot tell the encoding of " + path + " (give .ogg, .flac or .wav)");
}

void SongRenderer::Write(const Audio& audio, const std::string& path, Encoding encoding, double quality) {
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = 2;
    info.format = encoding == Encoding::OggVorbis ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                  : encoding == Encoding::Flac    ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                                                  : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    if (encoding == Encoding::OggVorbis)
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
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
    Audio audio = Synthesize(midi, settings);
    try {
        Normalize(audio, settings.loudness);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(midiPath + ": " + e.what());
    }
    // Written beside the target and renamed, so an interrupted render leaves no half file behind.
    fs::path target = cached.empty() ? fs::path(audioPath) : cached;
    fs::path partial = target.string() + ".part";
    Write(audio, partial.string(), encoding, settings.quality);
    fs::rename(partial, target);
    if (!cached.empty()) fs::copy_file(cached, audioPath, fs::copy_options::overwrite_existing);
    return false;
}
