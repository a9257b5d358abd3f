#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "content/ContentKey.h"

namespace Quorvale::Content {

// The content key in use. Unless one is set, the game's key file is read on first use: the file named
// by the environment variable MOLEHOP_CONTENT_KEY, else config/content-key.json beside the packaged
// data folder.
class GlobalKey {
public:
    // The content pass phrase.
    static const std::string& GetMidiKey();
    static const std::array<std::uint8_t, 8>& GetMidiSalt();

    static void SetContentKey(ContentKey key);
    static std::string DefaultKeyPath();
};

}  // namespace Quorvale::Content
