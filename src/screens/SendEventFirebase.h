#pragma once
#include <string>
#include <vector>

#include "gameplay/catalogue/TypeSong.h"
#include "screens/ParamEvent.h"

// The screens' analytics events: each is built here and handed to the analytics dispatcher for every
// target but AppsFlyer. Nothing comes back; the screens go on whatever happens to the event.
class SendEventFirebase {
public:
    // `name_event` with the one parameter `value` = `success`.
    static void sendEvent1Param(const std::string& name_event, const std::string& value,
                                const AnalyticValue& success);
    // `nameVent` with the parameters in list order. A list that names one parameter twice cannot be an
    // event: it is reported in the engine log and nothing is sent.
    static void sendEventManyParams(const std::string& nameVent, const std::vector<ParamEvent>& arrParam);

    static void song_start(const std::string& namesong, int idsong, TypeSong typeSong);
    static void song_end(const std::string& namesong, int idsong, TypeSong typeSong);
    // "song_end" with the round's outcome after the song's three parameters.
    static void song_fail(const std::string& namesong, int idsong, TypeSong typeSong, int score, int curency);

    // The "button_click" event of a control, "success" under the control's parameter name.
    static void ButtonClick(const std::string& paramName);
};
