/*
 * Turns song and button events into name and value pairs and passes them to the analytics service.
 * The song events build a shared parameter list and go through sendEventManyParams, which rejects
 * repeated names; single-parameter events go straight to Dispatch. Both routes end in Dispatch,
 * where the set of targets is chosen.
 */
#include "screens/SendEventFirebase.h"

#include <set>

#include "engine/core/Debug.h"
#include "services/AnalyticsEventConst.h"

namespace {

void Dispatch(const std::string& name, AnalyticEventData data) {
    AnalyticService::Instance().LogEvent(name, std::move(data), ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

// These three names are taken in each song event, so parameters appended later need different ones
// or the whole event is dropped.
std::vector<ParamEvent> SongParams(const std::string& namesong, int idsong, TypeSong typeSong) {
    return {{"name", namesong}, {"level", std::int32_t{idsong}}, {"unlock", typeSong}};
}

}  // namespace

void SendEventFirebase::sendEvent1Param(const std::string& name_event, const std::string& value,
                                        const AnalyticValue& success) {
    Dispatch(name_event, {{value, success}});
}

void SendEventFirebase::sendEventManyParams(const std::string& nameVent,
                                            const std::vector<ParamEvent>& arrParam) {
    AnalyticEventData data;
    // Room for the three song parameters; a longer list, such as the eight of song_fail, makes the
    // vector grow.
    data.reserve(3);
    std::set<std::string> names;
    for (const ParamEvent& param : arrParam) {
        // insert reports false for a name already seen. Returning here, before Dispatch, means
        // that a partly built event is not sent.
        if (!names.insert(param.paramName).second) {
            Engine::Debug::LogError("An item with the same key has already been added. Key: " +
                                    param.paramName + " (event " + nameVent + " not sent)");
            return;
        }
        data.emplace_back(param.paramName, param.paramValue);
    }
    Dispatch(nameVent, std::move(data));
}

void SendEventFirebase::song_start(const std::string& namesong, int idsong, TypeSong typeSong) {
    sendEventManyParams(AnalyticsEventConst::song_start, SongParams(namesong, idsong, typeSong));
}

void SendEventFirebase::song_end(const std::string& namesong, int idsong, TypeSong typeSong) {
    sendEventManyParams(AnalyticsEventConst::song_end, SongParams(namesong, idsong, typeSong));
}

void SendEventFirebase::song_fail(const std::string& namesong, int idsong, TypeSong typeSong, int score,
                                  int curency) {
    std::vector<ParamEvent> params = SongParams(namesong, idsong, typeSong);
    params.insert(params.end(), {{"progress", "%"},
                                 {"score", std::int32_t{score}},
                                 {"currency", std::int32_t{curency}},
                                 {"challenge", "null"},
                                 {"obstacle", "platfrom_name"}});
    sendEventManyParams(AnalyticsEventConst::song_end, params);
}

// The control's name is the parameter's key and not its value, so each control reports under a key
// of its own.
void SendEventFirebase::ButtonClick(const std::string& paramName) {
    sendEvent1Param(AnalyticsEventConst::ubutton_clickid, paramName, "success");
}
