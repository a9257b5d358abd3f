/*
 * Forwards to the current runtime's agent and holds no state itself.
 */
#include "sdk/ironsource/IronSource.h"

#include "sdk/ironsource/IronSourceAgent.h"

IronSourceAgent& IronSource::Agent() {
    return IronSourceAgent::Current();
}

std::string IronSource::pluginVersion() {
    return "7.2.0-local";
}
