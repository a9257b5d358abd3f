#pragma once
// The play scene's editor values, in one place: what a designer tunes. Distances are in world units
// (the lanes are 0.8 apart), times in seconds of game time.
namespace PlaySceneValues {

// Forward speed of the ball. At 10 units a second the shortest hop a player can follow (0.35 s, the
// lane chooser's short gap) is 3.5 units long, long enough to see the next mole coming.
inline constexpr float kGameSpeed = 10.0f;

// Lateral distance between the three lanes. The barrier positions (±0.8 beside a centre mole, ∓0.5
// beside a side mole) assume exactly this value.
inline constexpr float kCreateX = 0.8f;

// Platforms laid out ahead of the ball (and kept in the centre lane at the start). Six platforms are
// 2 to 6 seconds of play: far enough to read the lanes ahead, near enough that the pool stays small.
inline constexpr int kNumStartPlatform = 6;

// Top of the hop over one second of hop progress (the hop curve spans 0 to 1): high enough that stars
// along the arc read as an arc, low enough that the ball never leaves the camera's view.
inline constexpr float kHopHeight = 1.2f;

// Largest sideways distance from a mole's centre that still lands. Lanes are 0.8 apart: a ball
// anywhere nearer this mole than halfway into the next lane lands, and one left in the neighbouring
// lane falls.
inline constexpr float kDisMiss = 0.5f;

// Steering: the ball goes at most 1.2 units to either side (half a lane beyond the outer lanes), and a
// drag over 40% of the screen width steers that far, so one lane is a third of a thumb's sweep.
inline constexpr float kSteerMaxX = 1.2f;
inline constexpr float kSensivity = 0.4f;

// Object pool. Counts cover the longest stretch alive at once, so that play never creates objects;
// every kind may still grow, because a song may be denser than the shipped ones.
// Platforms: the 6 ahead plus those still playing their 1 s hit sequence (up to 3 at the shortest
// gaps).
inline constexpr int kPoolPlatforms = 12;
// Stars live until taken or until their switch-off delay (kStarLifetime); a dense song puts a star
// beat every 0.3 s, about 30 in that time.
inline constexpr int kPoolStars = 32;
// At most one diamond every 20 s, and one lives kStarLifetime.
inline constexpr int kPoolDiamonds = 2;
// At most one barrier every 5 s, alive kStarLifetime.
inline constexpr int kPoolBarriers = 4;
// Floating score texts: one per landing and pick-up, each shown for kPointTextLifetime.
inline constexpr int kPoolPointTexts = 10;

// A star, diamond or barrier laid out 6 platforms ahead is passed within about 8 s at the slowest
// songs; after 10 s it is behind the ball and goes back to the pool.
inline constexpr float kStarLifetime = 10.0f;
inline constexpr float kPointTextLifetime = 1.0f;

// Sideways motion of a moving mole: across the three lanes at 1 unit a second, slow enough to follow
// with a finger within a hop.
inline constexpr float kMoveMinX = -0.8f;
inline constexpr float kMoveMaxX = 0.8f;
inline constexpr float kMoveSpeed = 1.0f;

// Projectile of the boss, units per second: it crosses the 45 units from the boss to the track in
// about 1.5 s, the time the warning sign has been showing.
inline constexpr float kBossShotSpeed = 30.0f;

}  // namespace PlaySceneValues
