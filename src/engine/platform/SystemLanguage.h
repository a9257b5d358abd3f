#pragma once
#include <string_view>

namespace Engine {

// The language the user's system runs in, named as the familiar engines name it.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// "English", "French", "ChineseSimplified"...
std::string_view ToString(SystemLanguage language);

// The language of a POSIX locale name such as "fr_FR.UTF-8", "pt_BR", "zh_TW.Big5" or "C";
// Unknown when it names none of the languages above.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace Engine
