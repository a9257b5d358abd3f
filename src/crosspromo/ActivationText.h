#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvale::CrossPromotion {

// The text that activates the plug-in: values separated by ";", as they are, without escaping.
class ActivationText {
public:
    // Where the secret key sits among the values (from 0).
    static constexpr std::size_t kSecretKeyField = 4;

    // Each value followed by ";", then two more ";".
    static std::string Join(const std::vector<std::string>& values);
    // The copy a log may show: the secret-key field empty, and the key taken out wherever else it
    // appears (a value holding ";" shifts the fields).
    static std::string Redact(std::string_view text, std::string_view secretKey);
};

}  // namespace Quorvale::CrossPromotion
