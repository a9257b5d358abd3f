#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Renders MIDI to audio with FluidSynth and a General MIDI soundfont, brings it to a common loudness
// and encodes it as Ogg Vorbis (or FLAC or WAV).
class SongRenderer {
public:
    static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    struct Settings {
        std::string soundFont = kDefaultSoundFont;
        int sampleRate = 44100;
        double loudness = -16;  // integrated loudness to reach, LUFS
        double quality = 0.5;   // Vorbis quality, 0 to 1
    };

    // Interleaved stereo samples.
    struct Audio {
        int sampleRate = 0;
        std::vector<float> samples;
        double Seconds() const { return sampleRate ? samples.size() / 2.0 / sampleRate : 0; }
    };

    // Plays the whole file through the synthesiser, then lets the last notes ring out (at most 4 s).
    // Throws std::runtime_error when the soundfont or the MIDI cannot be loaded.
    static Audio Synthesize(std::span<const std::uint8_t> midi, const Settings& settings);
    // The integrated loudness (EBU R128), LUFS; minus infinity for silence.
    static double Loudness(const Audio& audio);
    // Scales to the loudness, softly limiting the peaks that would pass full scale. Throws
    // std::runtime_error for silent audio.
    static void Normalize(Audio& audio, double loudness);
    enum class Encoding { OggVorbis, Flac, Wav };
    // By the file name's extension: .ogg, .flac or .wav; another throws std::invalid_argument.
    static Encoding EncodingOf(const std::string& path);
    // `quality` applies to Ogg Vorbis; FLAC and WAV hold 16-bit samples.
    static void Write(const Audio& audio, const std::string& path, Encoding encoding, double quality);

    // The three steps from a MIDI file to an audio file. To Ogg Vorbis, the encoding runs beside the
    // synthesis, with the gain of a cheaper pass's loudness estimate; it is encoded again with the exact
    // gain when the estimate misses by more than a quarter of a loudness unit. With a cache folder, a result
    // rendered before from the same MIDI bytes, soundfont, settings and encoding is copied from there
    // instead; returns true then.
    static bool Render(const std::string& midiPath, const std::string& audioPath, const Settings& settings,
                       const std::string& cacheFolder = {});
};
