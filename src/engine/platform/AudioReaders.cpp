#include "engine/platform/AudioReaders.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Engine::AudioReaders {

namespace {

// Reading from a byte span in memory, for both libraries.
struct MemoryFile {
    Bytes bytes;
    std::int64_t position = 0;

    std::int64_t size() const { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t Seek(std::int64_t offset, int whence) {
        std::int64_t base = whence == SEEK_CUR ? position : whence == SEEK_END ? size() : 0;
        if (base + offset < 0 || base + offset > size()) return -1;
        return position = base + offset;
    }
    std::size_t Read(void* destination, std::size_t count) {
        std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(count), size() - position));
        if (n == 0) return 0;
        std::memcpy(destination, bytes.data() + position, n);
        position += static_cast<std::int64_t>(n);
        return n;
    }
};

// One open Ogg Vorbis stream over bytes in memory, read straight through (libvorbisfile's seekable
// mode leaks on some damaged files, and decodes nothing of a cut one). libvorbisfile releases
// everything it took however an open ends.
class VorbisStream {
public:
    explicit VorbisStream(Bytes bytes) : file_{bytes} {
        ov_callbacks callbacks{
            [](void* out, std::size_t size, std::size_t count, void* user) {
                return size == 0 ? 0 : static_cast<MemoryFile*>(user)->Read(out, size * count) / size;
            },
            nullptr,
            nullptr,
            nullptr,
        };
        if (int rc = ov_open_callbacks(&file_, &vorbis_, nullptr, 0, callbacks); rc != 0)
            throw AudioFormatException("Cannot read the Ogg Vorbis sound (error " + std::to_string(rc) + ")");
    }
    ~VorbisStream() { ov_clear(&vorbis_); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    OggVorbis_File* get() { return &vorbis_; }

private:
    MemoryFile file_;
    OggVorbis_File vorbis_{};
};

class VorbisReader final : public Reader {
public:
    explicit VorbisReader(Bytes bytes) : bytes_(bytes) {}

    AudioDecoder::Header Header() override {
        VorbisStream stream(bytes_);
        const vorbis_info* info = ov_info(stream.get(), -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        // A stream cut before its first audio page tells a length of 0: unknown, like no length.
        std::int64_t frames = OggFrames(bytes_);
        return Checked({static_cast<int>(std::min<long>(info->rate, INT_MAX)), info->channels,
                        frames <= 0 ? -1 : frames});
    }

    std::vector<float> Samples() override {
        VorbisStream stream(bytes_);
        const vorbis_info* info = ov_info(stream.get(), -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        const int channels =
            Checked({static_cast<int>(std::min<long>(info->rate, INT_MAX)), info->channels, 0}).channels;
        std::vector<float> samples, block;
        int section = 0;
        while (true) {
            float** pcm = nullptr;
            long frames = ov_read_float(stream.get(), &pcm, kBlockFrames, &section);
            // A hole in the stream is skipped; the end of the data or damage ends the sound.
            if (frames == OV_HOLE) continue;
            if (frames <= 0) break;
            AppendPlanar(samples, block, pcm, static_cast<std::size_t>(frames),
                         ov_info(stream.get(), -1)->channels, channels);
        }
        return samples;
    }

private:
    Bytes bytes_;
};

// WAV, FLAC and the rest through libsndfile.
class SndfileReader final : public Reader {
public:
    explicit SndfileReader(Bytes bytes) : file_{bytes} {
        static SF_VIRTUAL_IO io{
            [](void* user) -> sf_count_t { return static_cast<MemoryFile*>(user)->size(); },
            [](sf_count_t offset, int whence, void* user) -> sf_count_t {
                auto* file = static_cast<MemoryFile*>(user);
                return file->Seek(offset, whence) < 0 ? -1 : file->position;
            },
            [](void* out, sf_count_t count, void* user) -> sf_count_t {
                return count <= 0 ? 0
                                  : static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->Read(
                                        out, static_cast<std::size_t>(count)));
            },
            [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
            [](void* user) -> sf_count_t { return static_cast<MemoryFile*>(user)->position; },
        };
        sound_ = sf_open_virtual(&io, SFM_READ, &info_, &file_);
        if (!sound_)
            throw AudioFormatException(std::string("Cannot read the sound: ") + sf_strerror(nullptr));
    }
    ~SndfileReader() override { sf_close(sound_); }
    SndfileReader(const SndfileReader&) = delete;
    SndfileReader& operator=(const SndfileReader&) = delete;

    AudioDecoder::Header Header() override {
        // A stream that does not tell its length reports the largest count there is.
        std::int64_t frames = info_.frames < 0 || info_.frames == SF_COUNT_MAX ? -1 : info_.frames;
        return Checked({info_.samplerate, info_.channels, frames});
    }

    std::vector<float> Samples() override {
        const int channels = Header().channels;
        std::vector<float> samples, block(static_cast<std::size_t>(kBlockFrames) * channels);
        while (sf_count_t frames = sf_readf_float(sound_, block.data(), kBlockFrames)) {
            if (frames < 0) break;
            Append(samples, block.data(), static_cast<std::size_t>(frames) * channels);
        }
        return samples;
    }

private:
    MemoryFile file_;
    SF_INFO info_{};
    SNDFILE* sound_ = nullptr;
};

}  // namespace

std::unique_ptr<Reader> OpenOggVorbis(Bytes bytes) {
    return std::make_unique<VorbisReader>(bytes);
}

std::unique_ptr<Reader> OpenOther(Bytes bytes) {
    return std::make_unique<SndfileReader>(bytes);
}

}  // namespace Engine::AudioReaders
