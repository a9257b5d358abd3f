/*
 * Builds the page's options by handing the shared query reader two extra flags and a cross-option
 * check, then returns either the filled options or a text to show.
 */
#include "web/WebOptions.h"

#include <CLI/CLI.hpp>

namespace Web {

std::variant<WebOptions, std::string> ParseWebOptions(std::string_view query) {
    WebOptions options;
    SimOptions::HostCommandLine host;
    host.program = "molehop-web";
    host.description = "Molehop in a browser page; the options are the address's query.";
    // Captures by reference: the parser writes straight into `options`, which must outlive
    // ReadQuery.
    host.addOptions = [&](CLI::App& app) {
        app.add_flag("--mute", options.mute, "no sound");
        app.add_option("--bench-frames", options.benchFrames,
                       "with autoplay: draw N frames of the rounds on a clock of whole frames and print the "
                       "frames a second")
            ->check(CLI::PositiveNumber);
    };
    host.check = [&]() -> std::optional<std::string> {
        if (options.benchFrames > 0 && !options.autoplay)
            return std::string("--bench-frames needs --autoplay");
        return std::nullopt;
    };
    if (auto stop = options.ReadQuery(query, host)) {
        // Even a stop with exit code 0 returns text, so main shows it and starts no game.
        if (stop->exitCode == 0) return std::string("the options are printed on the console");
        return stop->message;
    }
    return options;
}

}  // namespace Web
