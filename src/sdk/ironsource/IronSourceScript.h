#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ironsource/IronSourceOutcome.h"

class IronSourceAgent;

// An ad script: how the network answers each ad request, per ad unit in turn, one request a line:
//
//   UNIT [ANSWER] [MODIFIER...]
//
// UNIT is interstitial, rewarded or banner. ANSWER (default fill):
//   fill           the ad loads and plays
//   nofill         the load finds no ad (code 509)
//   error CODE     the load fails with CODE
//   showfail [CODE] the ad loads and its show fails (default code 520)
//   silent         a banner's load, or an interstitial's or a video's show, is never answered
// MODIFIERs of a played ad (banners take only after and click):
//   after S        the answer (the load's result, or the ad opening) comes S seconds late
//   watch S        the countdown before the ad can be closed (default 5)
//   skip S         the viewer closes the ad S seconds in, before its end
//   reward end     the reward comes when the countdown ends (a video's default)
//   reward close [S]  the reward comes S seconds (default 0) after the close
//   noreward       no reward at all
//   click          the viewer taps the ad (a banner: once it loads)
//
// A request is one load and, once loaded, one show of its unit: the Nth line of a unit answers that
// unit's Nth load and the show it serves. Past its lines, a unit answers as the network's mode says.
struct IronSourceScript {
    struct Answer {
        std::string_view unit;  // as IronSourceAdUnits names it
        IronSourceOutcome load;
        std::optional<IronSourceOutcome> show;  // none when the load does not fill
    };
    std::vector<Answer> answers;

    // Throws Sdk::ScriptLineError naming the line.
    static IronSourceScript Parse(std::string_view text);
    static IronSourceScript Load(const std::string& path);
    // Queues every answer for the agent's loads and shows.
    void ApplyTo(IronSourceAgent& agent) const;
};
