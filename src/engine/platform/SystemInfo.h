#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

// "Unknown", "Handheld", "Console", "Desktop".
std::string_view ToString(DeviceType type);

// What the device says about itself. Each value can be set for the current runtime (tests, a phone
// host); unset values are read from the system.
class SystemInfo {
public:
    // The machine's product name (DMI), else "PC".
    static std::string deviceModel();
    // The host name.
    static std::string deviceName();
    // Handheld on a mobile platform, else Desktop.
    static DeviceType deviceType();
    // Kernel and distribution, e.g. "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) 64bit".
    static std::string operatingSystem();

    static void SetDeviceModel(std::string model);
    static void SetDeviceName(std::string name);
    static void SetDeviceType(DeviceType type);
    static void SetOperatingSystem(std::string text);
};

}  // namespace Engine
