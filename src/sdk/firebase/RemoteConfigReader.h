#pragma once
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Firebase::RemoteConfig {

// A remote-configuration file that cannot be used; the message says why in one line.
class RemoteConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `remote-config.json`: one JSON object from key to value, each a string, a number or a
// boolean, kept as its text ("default value", "3", "2.5", "true"). Anything else is refused as a whole:
// a fetch either gets the file's values or none of them.
class RemoteConfigReader {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxKeyLength = 256;

    static std::map<std::string, std::string> Read(std::string_view text);
};

}  // namespace Firebase::RemoteConfig
