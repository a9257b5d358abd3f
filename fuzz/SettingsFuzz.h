#pragma once
#include <cstddef>
#include <cstdint>

// Runs one input through the build-settings reader; aborts when an invariant breaks.
int FuzzSettings(const std::uint8_t* data, std::size_t size);
