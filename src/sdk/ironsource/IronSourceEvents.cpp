/*
 * Resolves to the events owned by the current runtime's agent.
 */
#include "sdk/ironsource/IronSourceEvents.h"

#include "sdk/ironsource/IronSourceAgent.h"

IronSourceEvents& IronSourceEvents::Instance() {
    return IronSourceAgent::Current().events();
}
