/*
 * Answers questions about the device by taking an override when one is set and otherwise asking
 * the system. The overrides are a service of the current runtime, so the setters and getters meet
 * in that one object. The system is asked afresh on each call, since nothing read from it is kept.
 */
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Dns.h"

namespace Engine {

namespace {

struct SystemInfoOverrides {
    // An empty string still counts as set, because the getters test the optional and not the text.
    std::optional<std::string> model, name, operatingSystem;
    std::optional<DeviceType> type;
};

SystemInfoOverrides& Overrides() {
    return Runtime::Current().Service<SystemInfoOverrides>();
}

// A file that cannot be opened gives an empty string, which callers take as "no answer".
std::string FirstLine(const char* path) {
    std::string line;
    if (std::ifstream in(path); in) std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// PRETTY_NAME of /etc/os-release, without its quotes.
std::string DistributionName() {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        // The prefix is 12 characters long, hence substr(12) below.
        if (!line.starts_with("PRETTY_NAME=")) continue;
        std::string value = line.substr(12);
        // The size test keeps a lone quote from matching as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

}  // namespace

std::string_view ToString(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown:
            return "Unknown";
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
    }
    return "Unknown";
}

std::string SystemInfo::deviceModel() {
    if (auto& set = Overrides().model) return *set;
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    return product.empty() ? "PC" : product;
}

std::string SystemInfo::deviceName() {
    if (auto& set = Overrides().name) return *set;
    return Dns::GetHostName();
}

// Unknown and Console are returned only when they were set through SetDeviceType.
DeviceType SystemInfo::deviceType() {
    if (auto& set = Overrides().type) return *set;
    return Application::isMobilePlatform() ? DeviceType::Handheld : DeviceType::Desktop;
}

std::string SystemInfo::operatingSystem() {
    if (auto& set = Overrides().operatingSystem) return *set;
    utsname system{};
    // This fallback carries no release, distribution or bitness.
    if (::uname(&system) != 0) return "Linux";
    std::string text = std::string(system.sysname) + " " + system.release;
    if (std::string distribution = DistributionName(); !distribution.empty()) text += " " + distribution;
    // Pointer size describes this process, so a 32-bit build on a 64-bit kernel reports 32bit.
    return text + (sizeof(void*) == 8 ? " 64bit" : " 32bit");
}

void SystemInfo::SetDeviceModel(std::string model) {
    Overrides().model = std::move(model);
}
void SystemInfo::SetDeviceName(std::string name) {
    Overrides().name = std::move(name);
}
void SystemInfo::SetDeviceType(DeviceType type) {
    Overrides().type = type;
}
void SystemInfo::SetOperatingSystem(std::string text) {
    Overrides().operatingSystem = std::move(text);
}

}  // namespace Engine
