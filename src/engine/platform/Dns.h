#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A host name that cannot be resolved.
class DnsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Host-name resolution (IPv4).
class Dns {
public:
    // Resolves a name to its IPv4 addresses in dotted-decimal form, in the resolver's order.
    using Resolver = std::function<std::vector<std::string>(std::string_view hostName)>;

    static std::string GetHostName();
    // Empty when the name has no IPv4 address; DnsException when it cannot be resolved at all.
    static std::vector<std::string> GetHostAddresses(std::string_view hostName);
    // Replaces the system resolver for the current runtime (tests); an empty one restores it.
    static void SetResolver(Resolver resolver);
};

}  // namespace Engine
