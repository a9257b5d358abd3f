#pragma once
#include <cstdint>
#include <initializer_list>

// The composers' random numbers: a SplitMix64 sequence, the same on every platform (the standard
// distributions are not), so that a recipe and its seed always give the same piece. `salt` keeps the
// sequences of different composers apart for the same seed.
class SongRandom {
public:
    SongRandom(std::uint64_t seed, std::uint64_t salt) : state_(seed * 0x9E3779B97F4A7C15ull + salt) {}
    std::uint32_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    double Real() { return Next() / 4294967296.0; }
    bool Chance(double p) { return Real() < p; }
    int Around(int value, int spread) { return value + Below(2 * spread + 1) - spread; }
    // An index drawn with the given weights.
    int Weighted(std::initializer_list<double> weights) {
        double total = 0;
        for (double w : weights) total += w;
        double r = Real() * total;
        int i = 0;
        for (double w : weights) {
            if (r < w) return i;
            r -= w;
            ++i;
        }
        return i - 1;
    }

private:
    std::uint64_t state_;
};
