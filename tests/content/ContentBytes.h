#pragma once
// Builders of raw song-content bytes for tests: well-formed chunks and deliberately broken ones.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes BigEndian(std::uint32_t value, int bytes) {
    Bytes out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    return out;
}

// A variable-length quantity.
inline Bytes Vlq(std::uint32_t value) {
    Bytes out{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7) out.insert(out.begin(), static_cast<std::uint8_t>((value & 0x7F) | 0x80));
    return out;
}

// "MThd", length 6, format, track count, division.
inline Bytes Header(std::uint16_t trackCount, std::uint16_t division = 96, std::uint16_t format = 1) {
    return Concat({{'M', 'T', 'h', 'd'},
                   BigEndian(6, 4),
                   BigEndian(format, 2),
                   BigEndian(trackCount, 2),
                   BigEndian(division, 2)});
}

// "MTrk", the length (the events' size unless given), the events.
inline Bytes Track(const Bytes& events, std::int64_t declaredLength = -1) {
    auto length = declaredLength < 0 ? events.size() : static_cast<std::uint32_t>(declaredLength);
    return Concat({{'M', 'T', 'r', 'k'}, BigEndian(static_cast<std::uint32_t>(length), 4), events});
}

// A whole file of these tracks' events.
inline Bytes File(std::initializer_list<Bytes> trackEvents, std::uint16_t division = 96) {
    Bytes out = Header(static_cast<std::uint16_t>(trackEvents.size()), division);
    for (const Bytes& events : trackEvents) {
        Bytes track = Track(events);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

// A tempo event at delta 0.
inline Bytes Tempo(std::uint32_t microsecondsPerQuarterNote) {
    return Concat({{0x00, 0xFF, 0x51, 0x03}, BigEndian(microsecondsPerQuarterNote, 3)});
}

}  // namespace Testing
