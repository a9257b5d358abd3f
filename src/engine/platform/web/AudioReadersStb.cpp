// stb_vorbis's implementation, without its file functions (sounds are read from memory here: a sound of
// an open file is read into memory whole, then decoded a block at a time from there).
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/platform/AudioReaders.h"

namespace Engine::AudioReaders {

namespace {

// Decodes Ogg Vorbis with stb_vorbis straight from memory. The decoder keeps a pointer to the
// bytes and does not copy them, so the source and storage_ must live as long as vorbis_.
class StbVorbisReader final : public Reader {
public:
    explicit StbVorbisReader(ByteSource& source) : source_(source) {
        // stb_vorbis takes the length as an int; the check also comes before the whole source is
        // read into memory.
        if (source.size() > INT_MAX) throw AudioFormatException("The sound is too large");
        Bytes bytes = WholeSource(source, storage_);
        int error = 0;
        vorbis_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        if (!vorbis_)
            throw AudioFormatException("Cannot read the Ogg Vorbis sound (error " + std::to_string(error) +
                                       ")");
    }
    ~StbVorbisReader() override { stb_vorbis_close(vorbis_); }
    StbVorbisReader(const StbVorbisReader&) = delete;
    StbVorbisReader& operator=(const StbVorbisReader&) = delete;

    AudioDecoder::Header Header() override {
        stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
        // A stream cut before its first audio page tells a length of 0: unknown, like no length.
        std::int64_t frames = OggFrames(source_);
        // The rate is limited before the cast, since an unsigned value above INT_MAX would not
        // fit. A frame count of -1 stands for an unknown length.
        return Checked({static_cast<int>(std::min<unsigned>(info.sample_rate, INT_MAX)), info.channels,
                        frames <= 0 ? -1 : frames});
    }

    // Decoding goes on from where vorbis_ stands and nothing rewinds it, so a reader delivers its
    // sound once.
    void Blocks(const BlockSink& sink) override {
        // Only the channel count is wanted here; the rate of 1 and length of 0 just fill the
        // header being checked.
        const int channels = Checked({1, stb_vorbis_get_info(vorbis_).channels, 0}).channels;
        std::vector<float> block;
        int packetChannels = 0;
        float** pcm = nullptr;
        // Damage ends the sound, as the end of the data does.
        while (int frames = stb_vorbis_get_frame_float(vorbis_, &packetChannels, &pcm)) {
            SendPlanar(sink, block, pcm, static_cast<std::size_t>(frames), packetChannels, channels);
        }
    }

private:
    ByteSource& source_;
    std::vector<std::uint8_t> storage_;
    stb_vorbis* vorbis_ = nullptr;
};

// Reads up to four bytes, lowest first, whatever the host's byte order: 44 AC 00 00 (hex) gives
// 0xAC44, which is 44100.
std::uint32_t Little(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// RIFF WAVE with integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples, plain or extensible.
class WavReader final : public Reader {
public:
    explicit WavReader(ByteSource& source) {
        Bytes bytes = WholeSource(source, storage_);
        if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
            throw AudioFormatException(
                "Cannot read the sound: not Ogg Vorbis or WAV (the web build reads those)");
        bool haveFormat = false;
        // Walks the chunks after the 12-byte RIFF header, each a 4-byte name, a 4-byte size and
        // its contents. Unknown chunks are skipped, and a data chunk counts only once the format
        // is known.
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const std::uint8_t* chunk = bytes.data() + at;
            std::size_t size = Little(chunk + 4, 4);
            std::size_t available = std::min(size, bytes.size() - at - 8);
            if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
                // Offsets count from the chunk's name, so the contents start at 8: format,
                // channels, rate, and bits per sample at 22.
                format_ = Little(chunk + 8, 2);
                channels_ = static_cast<int>(Little(chunk + 10, 2));
                rate_ = static_cast<int>(std::min<std::uint32_t>(Little(chunk + 12, 4), INT_MAX));
                bits_ = static_cast<int>(Little(chunk + 22, 2));
                // The extensible form keeps the real format code in the first two bytes of its
                // sub-format field, 24 bytes into the contents; hence the 26 bytes required.
                if (format_ == 0xFFFE && available >= 26) format_ = Little(chunk + 32, 2);
                haveFormat = true;
            } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
                data_ = bytes.subspan(at + 8, available);  // a cut file keeps the samples it has
                break;
            }
            // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
            at += 8 + size + (size & 1);
        }
        bool integer = format_ == 1 && (bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32);
        bool floating = format_ == 3 && bits_ == 32;
        // A null pointer means no data chunk was found; an empty one has an address and passes as
        // a sound of no frames.
        if (!haveFormat || data_.data() == nullptr)
            throw AudioFormatException("Cannot read the sound: a WAV file without format or data");
        if (!integer && !floating)
            throw AudioFormatException("Unsupported sound: WAV format " + std::to_string(format_) + " with " +
                                       std::to_string(bits_) + "-bit samples");
        // Called for the check alone, while opening: FrameBytes() is a divisor later and must not
        // be 0.
        Checked({rate_, channels_, 0});
    }

    AudioDecoder::Header Header() override {
        // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, 4 bytes a frame,
        // make 2 frames.
        return Checked({rate_, channels_, static_cast<std::int64_t>(data_.size() / FrameBytes())});
    }

    void Blocks(const BlockSink& sink) override {
        const std::size_t sampleBytes = static_cast<std::size_t>(bits_ / 8);
        // Counts single samples over all channels, whole frames only, so each block sent ends on a
        // frame boundary.
        const std::size_t count = data_.size() / FrameBytes() * static_cast<std::size_t>(channels_);
        std::vector<float> block;
        for (std::size_t first = 0; first < count; first += block.size()) {
            block.resize(std::min(count - first, static_cast<std::size_t>(kBlockFrames) * channels_));
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = Sample(data_.data() + (first + i) * sampleBytes);
            sink(block);
        }
    }

private:
    std::size_t FrameBytes() const { return static_cast<std::size_t>(bits_ / 8 * channels_); }

    float Sample(const std::uint8_t* at) const {
        std::uint32_t raw = Little(at, bits_ / 8);
        if (format_ == 3) {
            float value;
            // Copies the bit pattern; float samples are passed on without being clamped to [-1,
            // 1].
            std::memcpy(&value, &raw, sizeof value);
            return value;
        }
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
        if (bits_ == 8) return (static_cast<float>(raw) - 128.0f) / 128.0f;
        // Sign-extended from the top bit of the sample, then scaled to [-1, 1).
        auto value = static_cast<std::int32_t>(raw << (32 - bits_));
        // For 16 bits, 0xC000 shifted up by 16 is -1073741824, which gives -0.5.
        return static_cast<float>(value) / 2147483648.0f;
    }

    std::uint32_t format_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    int bits_ = 0;
    std::vector<std::uint8_t> storage_;
    // A view into the bytes WholeSource returned, not a copy.
    Bytes data_;
};

}  // namespace

std::unique_ptr<Reader> OpenOggVorbis(ByteSource& source) {
    return std::make_unique<StbVorbisReader>(source);
}

// WAV is the one other format read here; anything else makes the constructor throw.
std::unique_ptr<Reader> OpenOther(ByteSource& source) {
    return std::make_unique<WavReader>(source);
}

}  // namespace Engine::AudioReaders
