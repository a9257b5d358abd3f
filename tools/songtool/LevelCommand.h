#pragma once
#include <iosfwd>
#include <span>
#include <string>

// songtool's level commands, over the game's own level builder:
//   songtool level BEATFILE TYPEFILE [--speed S] [--create-x X] [--start N] [--seed N]
//       prints the timeline as the play scene builds it: "platform INDEX indexTime lane x y z isMove"
//       lines, then "beat INDEX pos type" lines.
//   songtool check BEATFILE TYPEFILE
//       reports, with the beat index, what makes the level unplayable or malformed.
// Exit status: 0 clean, 1 with findings (check), 2 for bad arguments or unreadable input.
class LevelCommand {
public:
    static bool Handles(const std::string& command) { return command == "level" || command == "check"; }
    static int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);
    // The commands' part of `songtool --help`.
    static std::string Usage();
};
