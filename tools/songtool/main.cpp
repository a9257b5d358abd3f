/*
 * Passes the arguments, without the program name, to SongTool::Run and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "SongTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return SongTool::Run(args, std::cout, std::cerr);
}
