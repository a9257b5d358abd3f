#pragma once
#include <cstddef>
#include <cstdint>

// Runs one input through the content reader and the note generator; aborts when an invariant breaks.
int FuzzBinaryContent(const std::uint8_t* data, std::size_t size);
