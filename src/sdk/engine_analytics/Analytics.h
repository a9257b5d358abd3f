#pragma once
#include <string>

#include "sdk/common/AnalyticValue.h"

namespace EngineAnalytics {

enum class AnalyticsResult {
    Ok,
    NotInitialized,
    AnalyticsDisabled,
    TooManyItems,
    SizeLimitReached,
    TooManyRequests,
    InvalidData,
    UnsupportedPlatform
};

// The engine's analytics service: custom events with their parameters as given. Locally they go to the
// event log.
class Analytics {
public:
    // `eventData` may be null: an event without parameters.
    static AnalyticsResult CustomEvent(const std::string& customEventName,
                                       const Sdk::AnalyticEventData* eventData);
};

}  // namespace EngineAnalytics
