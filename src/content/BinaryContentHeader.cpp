/*
 * Stores format numbers 0 to 2; any other leaves MidiFormat unchanged.
 */
#include "content/BinaryContentHeader.h"

namespace Quorvale::Synth::BinaryContent {

void BinaryContentHeader::setMidiFormat(int format) {
    // As unsigned, -1 becomes huge and fails too.
    if (static_cast<unsigned>(format) <= 2u)
        MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(format);
}

}  // namespace Quorvale::Synth::BinaryContent
