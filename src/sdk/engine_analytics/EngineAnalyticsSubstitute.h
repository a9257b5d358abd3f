#pragma once
#include "engine/core/Runtime.h"
#include "sdk/common/CallJournal.h"
#include "sdk/engine_analytics/Analytics.h"

namespace EngineAnalytics {

// The local analytics service of one runtime: the answer it gives and the journal of calls.
class EngineAnalyticsSubstitute : public Engine::EngineSystem {
public:
    struct Script {
        AnalyticsResult result = AnalyticsResult::Ok;
    };

    static EngineAnalyticsSubstitute& Current();

    Script script;
    Sdk::CallJournal journal;
};

}  // namespace EngineAnalytics
