/*
 * Names the event texts exchanged with the advertising plug-in, as compile-time views that need no
 * allocation. Both LogEvent methods compare incoming texts with these constants, so a changed
 * spelling here silently stops a match. The prefix tells the subject: fullads for interstitials,
 * videoads for rewarded videos, bannerads for banners.
 */
#pragma once
#include <array>
#include <string_view>

namespace Quorvale::CrossPromotion {

// The plug-in's event vocabulary: each text is its own name. The error texts arrive with a message
// after them.
class InHouseEventCallback {
public:
    static constexpr std::string_view Cpro_init_fail = "Cpro_init_fail";
    static constexpr std::string_view Cpro_loaded = "Cpro_loaded";
    // Carries a message like the other error texts, but neither LogEvent has a branch for it, so
    // it completes no callback.
    static constexpr std::string_view Cpro_error = "Cpro_error";
    static constexpr std::string_view Cpro_Request = "Cpro_Request";
    static constexpr std::string_view fullads_init = "fullads_init";
    static constexpr std::string_view fullads_show = "fullads_show";
    static constexpr std::string_view fullads_click = "fullads_click";
    static constexpr std::string_view fullads_close = "fullads_close";
    static constexpr std::string_view fullads_end = "fullads_end";
    static constexpr std::string_view fullads_error = "fullads_error";
    static constexpr std::string_view videoads_init = "videoads_init";
    static constexpr std::string_view videoads_show = "videoads_show";
    static constexpr std::string_view videoads_click = "videoads_click";
    static constexpr std::string_view videoads_close = "videoads_close";
    static constexpr std::string_view videoads_end = "videoads_end";
    static constexpr std::string_view videoads_error = "videoads_error";
    static constexpr std::string_view bannerads_show = "bannerads_show";
    static constexpr std::string_view bannerads_click = "bannerads_click";
    static constexpr std::string_view bannerads_close = "bannerads_close";

    // A new text needs its constant above this line, an entry here and a larger size. With 19 left
    // as it is, a twentieth entry fails to compile; a size raised without an entry leaves an empty
    // view at the end.
    static constexpr std::array<std::string_view, 19> kAll{
        Cpro_init_fail, Cpro_loaded,    Cpro_error,      Cpro_Request,   fullads_init,
        fullads_show,   fullads_click,  fullads_close,   fullads_end,    fullads_error,
        videoads_init,  videoads_show,  videoads_click,  videoads_close, videoads_end,
        videoads_error, bannerads_show, bannerads_click, bannerads_close};
    // The texts that carry a message after them.
    static constexpr std::array<std::string_view, 3> kErrors{Cpro_error, fullads_error, videoads_error};
};

}  // namespace Quorvale::CrossPromotion
