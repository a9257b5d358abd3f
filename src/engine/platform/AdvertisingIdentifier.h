#pragma once
#include <string>

#include "engine/core/Application.h"

namespace Engine {

// The device's advertising identifier. Answers arrive on the main thread at the start of the next
// frame, as a platform query's would.
class AdvertisingIdentifier {
public:
    struct Answer {
        std::string advertisingId;
        bool trackingEnabled = true;
        std::string error;
    };

    // Always true: this platform answers every query.
    static bool RequestAsync(AdvertisingIdentifierCallback callback);
    // Every later query of this runtime gets `answer` (tests; an empty identifier included).
    static void Script(Answer answer);
    // The desktop's identifier: random, made on the first query and kept in
    // `<persistent data folder>/advertising_id` so that it stays the same across launches.
    static Answer DesktopAnswer();
};

}  // namespace Engine
