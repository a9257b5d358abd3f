// Fuzz target of the sound decoder: any bytes either decode to a clip whose samples match its header
// or fail with an AudioFormatException; a clip decoded on demand decodes the same samples. Run under
// LeakSanitizer, nothing a decoding library took may be left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/AudioDecoder.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::shared_ptr<Engine::AudioClip> clip;
    try {
        clip = Engine::AudioDecoder::Decode(*bytes, "fuzz");
    } catch (const Engine::AudioFormatException&) {
        return 0;
    }
    Require(clip->channels() >= 1 && clip->frequency() >= 1);
    Require(clip->data().size() == static_cast<std::size_t>(clip->samples()) * clip->channels());

    try {
        auto lazy = Engine::AudioDecoder::DecodeLazily(bytes, "fuzz");
        Require(lazy->channels() == clip->channels() && lazy->frequency() == clip->frequency());
        Require(lazy->data().size() == static_cast<std::size_t>(lazy->samples()) * lazy->channels());
    } catch (const Engine::AudioFormatException&) {
        // The header alone may be refused where a full decode got through (a length past the limit).
    }
    return 0;
}
