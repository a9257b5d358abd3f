#pragma once
#include <cstddef>
#include <cstdint>

// Runs one input through the remote-configuration reader; aborts when an invariant breaks.
int FuzzRemoteConfig(const std::uint8_t* data, std::size_t size);
