/*
 * Keeps the switch in the current runtime's agent, which also journals each change.
 */
#include "sdk/ironsource/IronSourceConfig.h"

#include <string>

#include "sdk/ironsource/IronSourceAgent.h"

IronSourceConfig& IronSourceConfig::Instance() {
    return IronSourceAgent::Current().config();
}

void IronSourceConfig::setClientSideCallbacks(bool enabled) {
    // Recorded first, so a call made to fail throws before the switch changes.
    IronSourceAgent::Current().Record(std::string("setClientSideCallbacks ") + (enabled ? "true" : "false"));
    clientSideCallbacks_ = enabled;
}
