#pragma once
#include <cstddef>
#include <cstdint>

// Runs one input through songtool's MIDI reader, writer and charter; aborts when an invariant breaks.
int FuzzMidiFile(const std::uint8_t* data, std::size_t size);
