#pragma once
#include <string>

#include "gameplay/catalogue/TypeSong.h"
#include "services/AnalyticService.h"

// One named parameter of a song or screen event. The value keeps its own type (a text, a 32-bit
// integer, or a song's unlock kind, sent as the kind's member name) until the dispatcher converts it.
struct ParamEvent {
    ParamEvent(std::string paramName, AnalyticValue paramValue)
        : paramName(std::move(paramName)), paramValue(std::move(paramValue)) {}
    ParamEvent(std::string paramName, TypeSong paramValue);

    std::string paramName;
    AnalyticValue paramValue;
};
