#pragma once
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdio>
#include <memory>
#include <span>
#include <string>

// Encodes interleaved stereo samples as one Ogg Vorbis stream, piece by piece as they come. The stream's
// serial number is fixed (a file holds this one stream, so nothing needs it to differ between files):
// the same samples always make the same bytes. One thread writes.
class VorbisWriter {
public:
    // Opens (truncates) `path`; `quality` is Vorbis's VBR quality, 0 to 1. Throws std::runtime_error
    // when the file cannot be opened.
    VorbisWriter(const std::string& path, int sampleRate, double quality);
    ~VorbisWriter();
    VorbisWriter(const VorbisWriter&) = delete;
    VorbisWriter& operator=(const VorbisWriter&) = delete;

    void Write(std::span<const float> interleaved);
    // Ends the stream and closes the file; throws std::runtime_error when a write has failed.
    void Finish();

private:
    void EncodeReadyBlocks();
    void WritePage(const ogg_page& page);

    std::string path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    bool failed_ = false;
    vorbis_info info_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
};
