/*
 * Turns host names into lists of IPv4 addresses. A lookup first asks the current runtime's state
 * for a replacement resolver and goes to getaddrinfo when none is set.
 */
#include "engine/platform/Dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct DnsState {
    Dns::Resolver resolver;
};

std::vector<std::string> SystemResolve(std::string_view hostName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // getaddrinfo needs a terminated string, which a string_view does not promise.
    std::string name(hostName);
    int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // These codes count as an ordinary empty answer; other failures, such as a temporary one
    // (EAI_AGAIN), throw.
    if (rc == EAI_NONAME || rc == EAI_NODATA || rc == EAI_ADDRFAMILY) return {};
    if (rc != 0) throw DnsException("Cannot resolve " + name + ": " + ::gai_strerror(rc));
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);

    std::vector<std::string> addresses;
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN];
        auto* ipv4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (!::inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) continue;
        // Repeats are dropped at their later positions, so the order of first appearance is kept.
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
            addresses.emplace_back(text);
    }
    return addresses;
}

}  // namespace

std::string Dns::GetHostName() {
    // The call is told of 255 bytes, so the last one stays zero and ends even a truncated name.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return "localhost";
    return host;
}

std::vector<std::string> Dns::GetHostAddresses(std::string_view hostName) {
    auto& resolver = Runtime::Current().Service<DnsState>().resolver;
    return resolver ? resolver(hostName) : SystemResolve(hostName);
}

void Dns::SetResolver(Resolver resolver) {
    Runtime::Current().Service<DnsState>().resolver = std::move(resolver);
}

}  // namespace Engine
