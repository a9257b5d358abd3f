#pragma once
#include <cstddef>
#include <cstdint>

// Runs one input through the cross promotion's event-text screen and its coordinator as an event text
// from the plug-in; aborts when an invariant breaks.
int FuzzCrossPromoEvent(const std::uint8_t* data, std::size_t size);
