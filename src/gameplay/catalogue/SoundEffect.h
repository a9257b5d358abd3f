#pragma once

// What each entry of SoundManager::_clipEffect is for. The bomb has always been index 2.
enum class SoundEffect : int {
    Click = 0,       // a button pressed
    Land = 1,        // the ball lands on a mole
    Bomb = 2,        // a bomb or a rocket explodes
    Star = 3,        // a star picked up
    Diamond = 4,     // a diamond picked up
    Hop = 5,         // the first hop of a round, and the hop after a continue
    BossAppear = 6,  // the boss comes out of its portal
    BossShot = 7,    // the boss fires
    Rocket = 8,      // the end rocket picked up
    Fall = 9,        // the ball misses and falls
    Win = 10,        // the results of a won round
    Lose = 11,       // the results of a lost round
    Tick = 12,       // the latency calibration's metronome
    Count
};
