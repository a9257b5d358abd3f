#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Quorvale::Synth::BinaryContent {

// The one error a failed load reports: "Midi Failed to Load!", with the underlying error nested as its
// cause. Construct it inside the handler of the cause (std::nested_exception captures it).
class BinaryContentLoadError : public std::runtime_error, public std::nested_exception {
public:
    BinaryContentLoadError() : std::runtime_error("Midi Failed to Load!") {}

    // The cause's message; empty when there is none.
    std::string causeMessage() const;
};

}  // namespace Quorvale::Synth::BinaryContent
