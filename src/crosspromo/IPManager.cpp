/*
 * Resolves the machine's own host name and returns the first address found, throwing when the
 * lookup gives an empty list.
 */
#include "crosspromo/IPManager.h"

#include "engine/platform/Dns.h"

namespace Quorvale::CrossPromotion {

std::string IPManager::GetLocalIPAddress() {
    auto addresses = Engine::Dns::GetHostAddresses(Engine::Dns::GetHostName());
    if (addresses.empty())
        throw Engine::DnsException("No network adapters with an IPv4 address in the system!");
    return addresses.front();
}

}  // namespace Quorvale::CrossPromotion
