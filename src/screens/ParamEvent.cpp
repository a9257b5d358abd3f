#include "screens/ParamEvent.h"

namespace {

AnalyticValue UnlockValue(TypeSong type) {
    // A stored number outside the enumeration is sent as that number.
    if (const char* name = TypeSongName(type)) return AnalyticValue(name);
    return AnalyticValue(static_cast<std::int32_t>(type));
}

}  // namespace

ParamEvent::ParamEvent(std::string paramName, TypeSong paramValue)
    : paramName(std::move(paramName)), paramValue(UnlockValue(paramValue)) {}
