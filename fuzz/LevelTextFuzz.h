#pragma once
#include <cstddef>
#include <cstdint>

// Run one input through a parser of the level's text files; abort when an invariant breaks.
int FuzzBeatTimes(const std::uint8_t* data, std::size_t size);
int FuzzPlatformTypes(const std::uint8_t* data, std::size_t size);
