/*
 * Turns stereo float samples into an Ogg Vorbis file: samples go into the encoder's buffer, full
 * blocks become packets, packets fill pages, and pages go to disk. The constructor writes the
 * headers, Write can then be called repeatedly, and Finish comes last, once, because it gives up
 * the file. Failed disk writes are only remembered on the way and reported by Finish.
 */
#include "VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {
constexpr int kSerial = 0x4d6f6c65;
}  // namespace

VorbisWriter::VorbisWriter(const std::string& path, int sampleRate, double quality)
    : path_(path), file_(std::fopen(path.c_str(), "wb"), &std::fclose) {
    if (!file_)
        throw std::runtime_error("cannot write " + path + ": " + std::generic_category().message(errno));
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, 2, sampleRate, static_cast<float>(quality)) != 0) {
        // The destructor does not run when a constructor throws, so info_ is cleared by hand;
        // file_ closes itself.
        vorbis_info_clear(&info_);
        throw std::runtime_error("cannot encode Vorbis at " + std::to_string(sampleRate) + " Hz");
    }
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, kSerial);

    vorbis_comment comment;
    vorbis_comment_init(&comment);
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment, &identification, &comments, &codebooks);
    vorbis_comment_clear(&comment);
    for (ogg_packet* header : {&identification, &comments, &codebooks}) ogg_stream_packetin(&stream_, header);
    // The audio starts on a page of its own after the three headers.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page)) WritePage(page);
}

VorbisWriter::~VorbisWriter() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_info_clear(&info_);
}

void VorbisWriter::Write(std::span<const float> interleaved) {
    // A frame is one left and one right sample: 5 floats give 2 frames, and the odd last one is
    // dropped.
    int frames = static_cast<int>(interleaved.size() / 2);
    if (frames == 0) return;  // no samples would tell the encoder that the stream ends
    float** channels = vorbis_analysis_buffer(&dsp_, frames);
    for (int i = 0; i < frames; ++i) {
        channels[0][i] = interleaved[2 * i];
        channels[1][i] = interleaved[2 * i + 1];
    }
    vorbis_analysis_wrote(&dsp_, frames);
    EncodeReadyBlocks();
}

void VorbisWriter::Finish() {
    // A count of zero marks the end of the stream, so the encoder releases the samples it still
    // holds.
    vorbis_analysis_wrote(&dsp_, 0);
    EncodeReadyBlocks();
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page)) WritePage(page);
    // release() keeps the deleter from closing the file a second time. fclose can fail too, as it
    // writes out buffered bytes.
    bool closed = std::fclose(file_.release()) == 0;
    if (failed_ || !closed) throw std::runtime_error("cannot write " + path_);
}

void VorbisWriter::EncodeReadyBlocks() {
    ogg_packet packet;
    ogg_page page;
    // Samples too few for a block stay in dsp_ until the next call.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
        vorbis_analysis(&block_, nullptr);
        vorbis_bitrate_addblock(&block_);
        while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
            ogg_stream_packetin(&stream_, &packet);
            while (ogg_stream_pageout(&stream_, &page)) WritePage(page);
        }
    }
}

void VorbisWriter::WritePage(const ogg_page& page) {
    auto put = [&](const unsigned char* bytes, long size) {
        failed_ |= std::fwrite(bytes, 1, static_cast<std::size_t>(size), file_.get()) !=
                   static_cast<std::size_t>(size);
    };
    put(page.header, page.header_len);
    put(page.body, page.body_len);
}
