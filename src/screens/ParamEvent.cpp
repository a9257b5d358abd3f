#include "screens/ParamEvent.h"

namespace {

const char* MemberName(TypeSong type) {
    switch (type) {
        case TypeSong::Default:
            return "Default";
        case TypeSong::Ad:
            return "Ad";
        case TypeSong::Currency_Soft:
            return "Currency_Soft";
    }
    // A stored number outside the enumeration is sent as that number.
    return nullptr;
}

AnalyticValue UnlockValue(TypeSong type) {
    if (const char* name = MemberName(type)) return AnalyticValue(name);
    return AnalyticValue(static_cast<std::int32_t>(type));
}

}  // namespace

ParamEvent::ParamEvent(std::string paramName, TypeSong paramValue)
    : paramName(std::move(paramName)), paramValue(UnlockValue(paramValue)) {}
