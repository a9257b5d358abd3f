/*
 * Turns a locale name into a SystemLanguage and a SystemLanguage into its printable name. The
 * locale is cut at its first separator; the part before it is looked up in a code table, and the
 * part after it matters only for Chinese, where it selects the simplified or traditional variant.
 * Both tables are constant, so the functions share no changing state.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

// Indexed by the enumerator's value, so the order must match the enum exactly: English is 10 in
// both. A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};

// ISO 639 language codes (two letters, and the three-letter ones locales use for some of them).
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

// Chinese is told apart by region or script: zh_CN, zh_SG and zh_Hans are simplified; zh_TW, zh_HK,
// zh_MO and zh_Hant traditional.
SystemLanguage Chinese(std::string_view rest) {
    // Prefixes are compared so that a codeset may follow, as in "CN.UTF-8". With "Hans_HK" the
    // script comes first and decides, and the region is not looked at.
    for (std::string_view simplified : {"CN", "SG", "Hans"})
        if (rest.starts_with(simplified)) return SystemLanguage::ChineseSimplified;
    for (std::string_view traditional : {"TW", "HK", "MO", "Hant"})
        if (rest.starts_with(traditional)) return SystemLanguage::ChineseTraditional;
    // Reached for a bare "zh" and for regions or scripts not listed above.
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
    auto index = static_cast<std::size_t>(language);
    // The bounds check covers values cast from integers outside the enum.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

// "pt_BR.UTF-8" splits into code "pt" and rest "BR.UTF-8", giving Portuguese. Matching is
// case-sensitive, and "C" or an empty name finds no entry and ends as Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    // Without a separator the code is the whole name, and substr(size + 1) would throw
    // std::out_of_range.
    std::string_view rest = code.size() < locale.size() ? locale.substr(code.size() + 1) : std::string_view{};
    // "zh" has no entry in kCodes, so it must be handled before the lookup.
    if (code == "zh") return Chinese(rest);
    for (auto& [iso, language] : kCodes)
        if (iso == code) return language;
    return SystemLanguage::Unknown;
}

}  // namespace Engine
