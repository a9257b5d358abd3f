/*
 * Adapts libvorbisfile and libsndfile to the Reader interface, with callbacks that read through a
 * ByteSource. The two readers differ in when they open: VorbisReader opens a fresh stream from the
 * start for each Header or Blocks call, while SndfileReader opens once in its constructor and
 * keeps the handle. Both use the source's shared `position`, so only one stream may read a source
 * at a time. Header values go through Checked in either reader, and samples leave as interleaved
 * blocks.
 */
#include "engine/platform/AudioReaders.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <string>

namespace Engine::AudioReaders {

namespace {

// One open Ogg Vorbis stream over a byte source, read straight through (libvorbisfile's seekable mode
// leaks on some damaged files, and decodes nothing of a cut one). libvorbisfile releases everything it
// took however an open ends.
class VorbisStream {
public:
    explicit VorbisStream(ByteSource& source) {
        ov_callbacks callbacks{
            [](void* out, std::size_t size, std::size_t count, void* user) {
                // The library expects a count of items, not bytes, hence the division; a size of 0
                // is answered first to avoid dividing by it.
                return size == 0 ? 0 : static_cast<ByteSource*>(user)->Read(out, size * count) / size;
            },
            nullptr,
            nullptr,
            nullptr,
        };
        // An earlier stream may have left the position anywhere, and without a seek callback the
        // library can't rewind by itself.
        source.position = 0;
        if (int rc = ov_open_callbacks(&source, &vorbis_, nullptr, 0, callbacks); rc != 0)
            throw AudioFormatException("Cannot read the Ogg Vorbis sound (error " + std::to_string(rc) + ")");
    }
    // No close callback was given, so this frees the decoder's state and leaves the source to its
    // owner.
    ~VorbisStream() { ov_clear(&vorbis_); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    OggVorbis_File* get() { return &vorbis_; }

    // Describes the section being decoded, so the values can change as reading goes on. The
    // reference points into the stream and must not outlive it.
    const vorbis_info& info() {
        const vorbis_info* info = ov_info(&vorbis_, -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        return *info;
    }

private:
    OggVorbis_File vorbis_{};
};

class VorbisReader final : public Reader {
public:
    explicit VorbisReader(ByteSource& source) : source_(source) {}

    AudioDecoder::Header Header() override {
        VorbisStream stream(source_);
        const vorbis_info& info = stream.info();
        // A stream cut before its first audio page tells a length of 0: unknown, like no length.
        std::int64_t frames = OggFrames(source_);
        // `rate` is a long, which may be wider than int; it is clamped first so that the cast
        // can't wrap a huge rate into a plausible one.
        return Checked(
            {static_cast<int>(std::min<long>(info.rate, INT_MAX)), info.channels, frames <= 0 ? -1 : frames});
    }

    void Blocks(const BlockSink& sink) override {
        VorbisStream stream(source_);
        const vorbis_info& info = stream.info();
        // Only the rate and the channels are checked here: 0 stands in for the frames, whose total
        // CountedBlocks watches during decoding.
        const int channels =
            Checked({static_cast<int>(std::min<long>(info.rate, INT_MAX)), info.channels, 0}).channels;
        std::vector<float> block;
        int section = 0;
        while (true) {
            float** pcm = nullptr;
            long frames = ov_read_float(stream.get(), &pcm, kBlockFrames, &section);
            // A hole in the stream is skipped; the end of the data or damage ends the sound.
            if (frames == OV_HOLE) continue;
            // OV_HOLE is negative too, so it has to be tested before this line, or a gap would end
            // the sound.
            if (frames <= 0) break;
            // The channel count is asked for again after each read, because a chained stream may
            // change it; SendPlanar then throws rather than interleave with the wrong stride.
            SendPlanar(sink, block, pcm, static_cast<std::size_t>(frames), stream.info().channels, channels);
        }
    }

private:
    ByteSource& source_;
};

// WAV, FLAC and the rest through libsndfile.
class SndfileReader final : public Reader {
public:
    explicit SndfileReader(ByteSource& source) {
        static SF_VIRTUAL_IO io{
            [](void* user) -> sf_count_t { return static_cast<ByteSource*>(user)->size(); },
            [](sf_count_t offset, int whence, void* user) -> sf_count_t {
                auto* file = static_cast<ByteSource*>(user);
                // libsndfile wants the new position back, or -1 with the old one kept, which is
                // what Seek leaves.
                return file->Seek(offset, whence) < 0 ? -1 : file->position;
            },
            [](void* out, sf_count_t count, void* user) -> sf_count_t {
                // A negative count would turn into a huge size_t, so it is answered before the
                // cast.
                return count <= 0 ? 0
                                  : static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Read(
                                        out, static_cast<std::size_t>(count)));
            },
            [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
            [](void* user) -> sf_count_t { return static_cast<ByteSource*>(user)->position; },
        };
        source.position = 0;
        sound_ = sf_open_virtual(&io, SFM_READ, &info_, &source);
        // Throwing here skips the destructor, which is right as there is no handle to close.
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

    // Reads on from the handle's current position, so a reader sends its sound once; a second call
    // would find the end.
    void Blocks(const BlockSink& sink) override {
        const int channels = Header().channels;
        std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * channels);
        // A result of 0 ends the loop and a negative one breaks out. The last block is usually
        // short, so the span covers only the frames read: 1000 stereo frames give 2000 floats of
        // the 32768 in the buffer.
        while (sf_count_t frames = sf_readf_float(sound_, block.data(), kBlockFrames)) {
            if (frames < 0) break;
            sink(std::span<const float>(block.data(), static_cast<std::size_t>(frames) * channels));
        }
    }

private:
    // Zeroed because libsndfile expects `format` to be 0 when it is to detect the format itself.
    SF_INFO info_{};
    SNDFILE* sound_ = nullptr;
};

}  // namespace

// Doesn't touch the source yet: a damaged stream throws from Header or Blocks, whereas OpenOther
// throws at once.
std::unique_ptr<Reader> OpenOggVorbis(ByteSource& source) {
    return std::make_unique<VorbisReader>(source);
}

std::unique_ptr<Reader> OpenOther(ByteSource& source) {
    return std::make_unique<SndfileReader>(source);
}

}  // namespace Engine::AudioReaders
