#pragma once

// The network's configuration switches.
class IronSourceConfig {
public:
    // The configuration of the current runtime's network.
    static IronSourceConfig& Instance();

    // Rewards are reported to the app by the network's callbacks rather than to a server.
    void setClientSideCallbacks(bool enabled);
    bool clientSideCallbacks() const { return clientSideCallbacks_; }

private:
    bool clientSideCallbacks_ = false;
};
