#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "content/BinaryContentEvent.h"
#include "content/BinaryContentHeader.h"
#include "content/BinaryContentHelper.h"
#include "content/BinaryContentTrack.h"

namespace Quorvale::Synth::BinaryContent {

// A song-content file (the chunk layout of a Standard MIDI File) read from decrypted bytes: the header,
// the tracks with their events, and on request all tracks merged into one in time order.
//
// The file owns every event, in a compact store, and a copy of the meta events' data bytes (nothing
// else of the input is kept); its tracks and its combined track view the store, and the events' texts
// view those copies. It can be moved (the store stays where it is) but not copied.
class BinaryContentFile {
public:
    // Reads the whole array. Any failure throws BinaryContentLoadError ("Midi Failed to Load!") with the
    // underlying error as its cause; no partial file is returned.
    explicit BinaryContentFile(std::span<const std::uint8_t> byteArray);
    BinaryContentFile(BinaryContentFile&&) = default;
    BinaryContentFile& operator=(BinaryContentFile&&) = default;
    BinaryContentFile(const BinaryContentFile&) = delete;
    BinaryContentFile& operator=(const BinaryContentFile&) = delete;

    std::uint32_t BPM = 120;
    std::uint32_t MPQN = 500000;
    bool sequenceReadyFormat = false;
    BinaryContentHeader mheader;
    std::vector<BinaryContentTrack> tracks;
    std::optional<BinaryContentTrack> combinedTrack;

    const BinaryContentHeader& MidiHeader() const { return mheader; }
    std::uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    // Sets MPQN and BPM = 60000000 / value. A value of 0 has no tempo and throws std::invalid_argument.
    void SetMicroSecondsPerQuarterNote(std::uint32_t value);

    // The combined track, built on first use; null for a file with fewer than two tracks.
    BinaryContentTrack* CombinedTrack();
    // Merges the tracks into combinedTrack. It rewrites the events' sampleTime to the combined deltas,
    // so a second call would merge from those; CombinedTrack() therefore combines only once.
    void CombineTracks();

    // Every event of these two kinds: from the tracks, track by track, when there is no combined track
    // or `isRequireOriginal` is set; else from the combined track in its order.
    std::vector<BinaryContentEvent> getAllMidiEventsofType(
        BinaryContentHelper::MidiChannelEvent eventChannelType,
        BinaryContentHelper::MidiMetaEvent eventMetaType, bool isRequireOriginal);

    static std::uint8_t GetChannel(std::uint8_t statusbyte) { return statusbyte & 0x0F; }
    // Reads a variable-length quantity of at most 4 bytes at `currentIndex`; `numOfBytes` receives the
    // bytes it took. Throws std::runtime_error "Invalid Var Int" when all 4 have their top bit set, and
    // std::out_of_range when it runs past the end of `data`.
    static std::uint32_t ReadDeltaTime(std::span<const std::uint8_t> data, int currentIndex,
                                       std::uint16_t& numOfBytes);

private:
    void Load(std::span<const std::uint8_t> bytes);

    std::unique_ptr<detail::EventStore> store_;
};

}  // namespace Quorvale::Synth::BinaryContent
