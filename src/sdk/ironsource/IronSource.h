#pragma once
#include <string>

class IronSourceAgent;

// Entry point of the mediation SDK.
class IronSource {
public:
    // The SDK's operations, on the current runtime's network.
    static IronSourceAgent& Agent();
    static std::string pluginVersion();
};
