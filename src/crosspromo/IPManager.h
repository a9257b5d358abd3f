#pragma once
#include <string>

namespace Quorvale::CrossPromotion {

class IPManager {
public:
    // The first IPv4 address of the local host name, dotted-decimal. Throws Engine::DnsException when
    // the name has none ("No network adapters with an IPv4 address in the system!") or cannot be resolved.
    static std::string GetLocalIPAddress();
};

}  // namespace Quorvale::CrossPromotion
