/*
 * Composes a four-track MIDI song from a seed, a key, a tempo, a length and a style. Compose
 * checks the options and hands them to a SongWriter, whose constructor draws the chord
 * progressions and melodies once; Write then lays out the form and arranges it bar by bar into
 * note lists, which are finally turned into sorted MIDI events. Every random choice comes from one
 * generator, so the order of draws is part of the result: adding, removing or moving a draw
 * changes everything drawn after it. Positions are counted in sixteenth steps until Tick converts
 * them.
 */
#include "Composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "SongRandom.h"

namespace {

constexpr int kStep = Composer::kTicksPerQuarter / 4;  // one sixteenth
constexpr int kBar = 16;                               // steps per bar (4/4 only)

// GM drum notes.
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kHighTom = 50,
              kMidTom = 47, kLowTom = 45, kFloorTom = 41;

// This composer's own sequence of the shared generator.
class Rng : public SongRandom {
public:
    explicit Rng(std::uint64_t seed) : SongRandom(seed, 0x632BE59BD9B4E019ull) {}
};

// A style: instruments, one-bar patterns in sixteenths and the lead's character.
// Drum lines: 'x' a hit, 'o' a soft (ghost) hit, '.' nothing. Bass: 'R' root, 'F' fifth, 'O' octave
// start a note that lasts through '-' and stops at '.' or the next note. Chords: 'x' a chord held through
// '-', 'a' one chord tone of an arpeggio.
struct Style {
    const char* name;
    int leadProgram, chordProgram, bassProgram;
    // The arranging loops index steps 0 to 15, so each pattern string needs sixteen characters.
    const char* kick;
    const char* snare;
    const char* hat;
    int snareNote, hatNote;
    const char* bass;
    const char* chords;
    double leadDensity;  // 0 sparse, 1 busy
    double swing;        // delay of the swung steps, in sixteenths
    bool swingEighths;   // swing the off eighths rather than the off sixteenths
    bool powerChords;
};

// The order matters: when no style is named, Compose picks one by the seed modulo the table's
// size, so inserting, removing or moving an entry changes the style a seed gives.
constexpr std::array<Style, 7> kStyles{{
    {"pop", 80, 4, 33, "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", kSnare, kClosedHat,
     "R-.R..R-R-.R..F-", "x-------x--x-x--", 0.45, 0, false, false},
    {"rock", 30, 29, 34, "x.....x.x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", kSnare, kClosedHat,
     "R-R-R-R-R-R-R-R-", "x-x-x-x-x-x-x-x-", 0.35, 0, false, true},
    {"dance", 81, 90, 38, "x...x...x...x...", "....x.......x...", "..x...x...x...x.", 39, 46,
     "..R-..R-..R-..O-", "x..x..x...x..x..", 0.6, 0, false, false},
    {"funk", 62, 27, 36, "x.x....x..x.....", "....x..o.o..x..o", "xxxxxxxxxxxxxxxx", kSnare, kClosedHat,
     "R..RO.R.R.FR.O.R", "..x...x...x.x...", 0.65, 0.18, false, false},
    {"latin", 12, 24, 32, "x..xx..xx..xx..x", "x..x..x...x.x...", "xoxoxoxoxoxoxoxo", 37, 70,
     "R..F-.R.R..F-.R.", "x..x..x...x..x..", 0.55, 0, false, false},
    {"chiptune", 80, 81, 38, "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", kSnare, kClosedHat,
     "R-O-R-O-R-O-R-O-", "aaaaaaaaaaaaaaaa", 0.7, 0, false, false},
    {"ballad", 11, 0, 32, "x......x..x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", kSnare, kClosedHat,
     "R-------F---R-O-", "x-------x-------", 0.3, 0.33, true, false},
}};

const Style& FindStyle(const std::string& name) {
    for (const Style& s : kStyles)
        if (name == s.name) return s;
    throw std::invalid_argument("unknown style \"" + name + "\"");
}

struct Key {
    int tonic;  // pitch class
    bool minor;
    // Semitones above the tonic, by scale degree 0 to 6.
    std::array<int, 7> scale;
};

Key ParseKey(const std::string& text) {
    static const std::map<std::string, int> tonics{
        {"C", 0},  {"C#", 1}, {"Db", 1}, {"D", 2},  {"D#", 3}, {"Eb", 3},  {"E", 4},   {"F", 5}, {"F#", 6},
        {"Gb", 6}, {"G", 7},  {"G#", 8}, {"Ab", 8}, {"A", 9},  {"A#", 10}, {"Bb", 10}, {"B", 11}};
    std::string name = text;
    // The length check leaves a lone "m" in place, so it fails the lookup instead of becoming an
    // empty tonic. "F#m" becomes "F#" and gives tonic 6, minor. The lookup is case-sensitive.
    bool minor = name.size() > 1 && name.back() == 'm';
    if (minor) name.pop_back();
    auto found = tonics.find(name);
    if (found == tonics.end())
        throw std::invalid_argument("unknown key \"" + text +
                                    "\" (a tonic such as C, F# or Bb, with m for minor)");
    Key key{found->second, minor, {}};
    key.scale = minor ? std::array<int, 7>{0, 2, 3, 5, 7, 8, 10} : std::array<int, 7>{0, 2, 4, 5, 7, 9, 11};
    return key;
}

// Sharps (positive) or flats of the key signature.
int SignatureAccidentals(const Key& key) {
    // Indexed by the pitch class of the major key. A minor key shares the signature of the major
    // three semitones above it: A minor gives (9 + 3) % 12 = 0, no accidentals, and C minor gives
    // index 3, three flats. Only the pitch class is known here, so C# and Db both count as five
    // flats.
    static constexpr std::array<int, 12> major{0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    return major[(key.tonic + (key.minor ? 3 : 0)) % 12];
}

int FloorDiv(int a, int b) {
    // Rounds towards minus infinity, for positive b, where plain division would round towards
    // zero. Step -1 of a seven-step scale thus falls in octave -1, not 0, and StepPitch gets a
    // scale index from 0 to 6.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pitch of a scale step counted from the tonic at `base` (a MIDI note of the tonic's pitch class).
int StepPitch(const Key& key, int base, int step) {
    // In C major with base 60, step -2 gives octave -1 and scale index 5, so 60 - 12 + 9 = 57, the
    // A below.
    int octave = FloorDiv(step, 7);
    return base + 12 * octave + key.scale[step - 7 * octave];
}

// The MIDI note of pitch class `pc` at or above `low`.
int PitchAtOrAbove(int pc, int low) {
    // The second modulo makes a negative remainder positive: pitch class 0 from 57 gives -57 % 12
    // = -9, then 3, so 60. The result lies between low and low + 11.
    return low + ((pc - low) % 12 + 12) % 12;
}

enum class Part { Intro, Verse, Chorus, Break, Outro };

struct Section {
    Part part;
    int bars;
};

// Intro, then verses and choruses with a break before the last choruses, then the outro; the bars left
// over lengthen the last chorus.
std::vector<Section> Form(int bars) {
    // Songs under 24 bars use half-size sections, so the shortest song, 8 bars, still has a
    // four-bar verse between its two-bar intro and outro.
    int edge = bars >= 24 ? 4 : 2;
    int unit = bars >= 24 ? 8 : 4;
    std::vector<Section> form{{Part::Intro, edge}};
    static constexpr std::array<Part, 9> cycle{Part::Verse,  Part::Chorus, Part::Verse,
                                               Part::Chorus, Part::Break,  Part::Chorus,
                                               Part::Verse,  Part::Chorus, Part::Chorus};
    int left = bars - 2 * edge;
    for (std::size_t i = 0; left >= unit; i = (i + 1) % cycle.size()) {
        int length = cycle[i] == Part::Break ? unit / 2 : unit;
        if (left - length < 0) break;
        form.push_back({cycle[i], length});
        left -= length;
    }
    // The remainder goes to whichever section was placed last. For 44 bars, the 36 between the
    // edges hold four sections of 8, and the other 4 make the second chorus 12 bars long.
    if (left > 0) form.back().bars += left;
    form.push_back({Part::Outro, edge});
    return form;
}

// Chord progressions as scale degrees (0 is the tonic), one chord per bar.
std::array<int, 4> Progression(Rng& rng, bool minor) {
    static constexpr std::array<std::array<int, 4>, 5> major{
        {{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 3}, {0, 3, 5, 4}}};
    static constexpr std::array<std::array<int, 4>, 5> minorOnes{
        {{0, 5, 2, 6}, {0, 6, 5, 6}, {0, 3, 6, 2}, {0, 5, 3, 4}, {5, 6, 0, 0}}};
    return minor ? minorOnes[rng.Below(5)] : major[rng.Below(5)];
}

struct Note {
    // Tick and length are in MIDI ticks here, while Phrase::Tone counts sixteenth steps from the
    // start of its two-bar phrase.
    int tick;
    int length;
    int pitch;
    int velocity;
};

// A melody unit: two bars of notes in steps with their scale steps.
struct Phrase {
    struct Tone {
        int step;
        int length;
        int scaleStep;
        int velocity;
    };
    std::vector<Tone> tones;
};

class SongWriter {
public:
    SongWriter(const ComposeOptions& options, const Style& style, const Key& key)
        : options_(options), style_(style), key_(key), rng_(options.seed) {
        // The melodies are fitted to the chords, so both progressions must be drawn before them.
        // The second is redrawn until it differs from the first, which makes verse and chorus
        // change harmony.
        verseChords_ = Progression(rng_, key.minor);
        do chorusChords_ = Progression(rng_, key.minor);
        while (chorusChords_ == verseChords_);
        // The lead's tonic lands between 57 and 68 and the bass's between 33 and 44, whatever the
        // key.
        leadBase_ = PitchAtOrAbove(key.tonic, 57);
        bassBase_ = PitchAtOrAbove(key.tonic, 33);
        // The verse is thinner and lies lower (scale steps -2 to 6) than the chorus (2 to 10), so
        // the chorus stands out. The chorus density is capped at 1 because Rhythm's weights would
        // turn negative above 1.4.
        verseMelody_ = Melody(style.leadDensity * 0.7, -2, 6, 8, verseChords_);
        chorusMelody_ = Melody(std::min(1.0, style.leadDensity + 0.2), 2, 10, 8, chorusChords_);
        breakMelody_ = Melody(0.1, 0, 7, 4, chorusChords_);
    }

    MidiFile Write() {
        int bar = 0;
        auto form = Form(options_.bars);
        for (std::size_t s = 0; s < form.size(); ++s) {
            bool last = s + 1 == form.size();
            for (int b = 0; b < form[s].bars; ++b, ++bar) {
                // The outro gets no section-end fill, because its last bar is the closing chord
                // instead.
                bool sectionEnd = b + 1 == form[s].bars && !last;
                ArrangeBar(form[s], b, bar, sectionEnd, last && b + 1 == form[s].bars);
            }
        }
        return File(bar);
    }

private:
    // One bar of every instrument.
    void ArrangeBar(const Section& section, int b, int bar, bool sectionEnd, bool finalBar) {
        int degree = ChordOf(section, b);
        // The song ends on the tonic in all parts, held for a whole bar, whatever chord the
        // progression has reached. Returning here keeps the patterns and fills out of that bar.
        if (finalBar) {
            Hit(bar, 0, kKick, 110);
            Hit(bar, 0, kCrash, 110);
            Chord(bar, 0, kBar, 0, 80);
            bass_.push_back({Tick(bar, 0), kBar * kStep, bassBase_, 100});
            lead_.push_back({Tick(bar, 0), kBar * kStep, StepPitch(key_, leadBase_, 0), 95});
            return;
        }
        Drums(section, b, bar, sectionEnd);
        Bass(section, bar, degree);
        ChordPattern(section, bar, degree);
        const std::vector<Phrase>* melody = section.part == Part::Verse    ? &verseMelody_
                                            : section.part == Part::Chorus ? &chorusMelody_
                                            : section.part == Part::Break  ? &breakMelody_
                                                                           : nullptr;
        // A phrase spans two bars, so it is placed on even bars only. If the section ends after
        // the first of them, the tones from step 16 on are dropped rather than spilling into the
        // next section. Intro and outro have no melody.
        if (melody && b % 2 == 0) {
            // Verse and chorus melodies hold four phrases, so an eight-bar section plays them all,
            // a four-bar one plays the first two, and a longer one starts over.
            const Phrase& phrase = (*melody)[(b / 2) % melody->size()];
            for (const Phrase::Tone& t : phrase.tones)
                if (t.step < 2 * kBar && (b + 1 < section.bars || t.step < kBar))
                    lead_.push_back({Tick(bar, t.step), t.length * kStep - kStep / 4,
                                     StepPitch(key_, leadBase_, t.scaleStep), t.velocity});
        }
    }

    int ChordOf(const Section& section, int b) const {
        const auto& chords =
            section.part == Part::Chorus || section.part == Part::Break ? chorusChords_ : verseChords_;
        // Counted from the section's start, so each section opens on its progression's first
        // chord. Melody pairs phrases with chords in the same way, and the two must stay in step.
        return chords[b % 4];
    }

    // The tick of a step, swung where the style swings.
    int Tick(int bar, int step) const {
        int tick = (bar * kBar + step) * kStep;
        // With swingEighths the delay is doubled: a swing of 0.33 moves steps 2, 6, 10 and 14 by
        // 0.66 of a step, so they still come before the unswung step after them. Otherwise the odd
        // steps move by the plain fraction.
        bool swung = style_.swingEighths ? step % 4 == 2 : step % 2 == 1;
        if (swung) tick += static_cast<int>(style_.swing * kStep * (style_.swingEighths ? 2 : 1));
        return tick;
    }

    void Hit(int bar, int step, int note, int velocity) {
        // At least 1, because a MIDI note-on with velocity 0 means note-off.
        drums_.push_back({Tick(bar, step), kStep / 2, note, std::clamp(velocity, 1, 127)});
    }

    void Drums(const Section& section, int b, int bar, bool sectionEnd) {
        // The outro fades: in a four-bar one the first three bars play at 1, 0.875 and 0.75, and
        // the last is the closing chord.
        double level = section.part == Part::Outro ? 1.0 - 0.5 * b / section.bars : 1.0;
        bool sparse = section.part == Part::Break || (section.part == Part::Intro && b < section.bars / 2);
        if (b == 0 && section.part != Part::Intro) Hit(bar, 0, kCrash, 105);
        bool phraseEnd = b % 4 == 3;
        // Fills replace the pattern from this step on: the last half of a section's final bar, the
        // last beat of every other fourth bar. kBar means no fill.
        int fillFrom = sectionEnd ? 8 : phraseEnd ? 12 : kBar;
        for (int step = 0; step < kBar; ++step) {
            int accent = step % 4 == 0 ? 12 : 0;
            if (step >= fillFrom) {
                Fill(bar, step, fillFrom, sectionEnd);
                continue;
            }
            // Sparse bars keep the kick only on beats one and three, and only where the pattern
            // has it.
            if (style_.kick[step] == 'x' && (!sparse || step % 8 == 0))
                Hit(bar, step, kKick, Scaled(105, level));
            // A sparse intro still plays its hats, though no snare; a break drops both, which
            // leaves only kicks, fills and the opening crash.
            if (!sparse || section.part == Part::Intro) {
                char s = style_.snare[step];
                if (s == 'x' && !sparse) Hit(bar, step, style_.snareNote, Scaled(100, level));
                if (s == 'o' && !sparse) Hit(bar, step, style_.snareNote, Scaled(42, level));
                char h = style_.hat[step];
                // A chorus lifts its last off-beat with an open hat.
                bool open = section.part == Part::Chorus && style_.hatNote == kClosedHat && step == 14;
                if (open)
                    Hit(bar, step, kOpenHat, Scaled(80, level));
                else if (h != '.')
                    Hit(bar, step, style_.hatNote, Scaled((h == 'x' ? 72 : 50) + accent, level));
            }
        }
    }

    // Snare sixteenths rising in loudness; a section's end runs down the toms as well.
    void Fill(int bar, int step, int from, bool big) {
        // Rises from 70 to 105 over the eight steps of a section's fill and from 70 to 100 over
        // the four of a short one, before the random variation.
        int velocity = 70 + 40 * (step - from) / (kBar - from);
        if (!big || step < 12) {
            Hit(bar, step, kSnare, rng_.Around(velocity, 4));
            if (step == from) Hit(bar, step, kKick, 100);
            return;
        }
        // One tom for each of steps 12 to 15, highest first. The branch above has handled the
        // earlier steps, so the index starts at 0.
        static constexpr std::array<int, 4> toms{kHighTom, kMidTom, kLowTom, kFloorTom};
        Hit(bar, step, toms[step - 12], rng_.Around(velocity, 4));
    }

    int Scaled(int velocity, double level) { return static_cast<int>(rng_.Around(velocity, 5) * level); }

    int Root(int degree) const { return bassBase_ + key_.scale[degree]; }
    std::array<int, 3> Triad(int degree) const {
        std::array<int, 3> pcs{};
        // Every other degree of the scale, wrapped at seven: degree 4 in C major gives pitch
        // classes 7, 11 and 2. The octaves are left to the callers.
        for (int i = 0; i < 3; ++i) pcs[i] = (key_.tonic + key_.scale[(degree + 2 * i) % 7]) % 12;
        return pcs;
    }

    void Bass(const Section& section, int bar, int degree) {
        const char* pattern = section.part == Part::Break ? "R---------------" : style_.bass;
        for (int step = 0; step < kBar; ++step) {
            char c = pattern[step];
            if (c != 'R' && c != 'F' && c != 'O') continue;
            int length = 1;
            while (step + length < kBar && pattern[step + length] == '-') ++length;
            // The fifth is always seven semitones above the root, whatever the scale has there.
            int pitch = Root(degree) + (c == 'F' ? 7 : c == 'O' ? 12 : 0);
            int velocity = rng_.Around(step % 4 == 0 ? 105 : 92, 4);
            // Ends an eighth of a step early, so that a repeated pitch is struck anew.
            bass_.push_back({Tick(bar, step), length * kStep - kStep / 8, pitch, velocity});
        }
    }

    void Chord(int bar, int step, int length, int degree, int velocity) {
        std::vector<int> pitches;
        if (style_.powerChords) {
            // Power chords are root, fifth and octave without a third, set lower than the full
            // triads.
            int root = PitchAtOrAbove(Triad(degree)[0], 40);
            pitches = {root, root + 7, root + 12};
        } else {
            // Each tone is placed on its own between 55 and 66, so chords come out in whatever
            // inversion fits and the voices move little: C major is 60, 64, 55 and G major 55, 59,
            // 62.
            for (int pc : Triad(degree)) pitches.push_back(PitchAtOrAbove(pc, 55));
        }
        for (int p : pitches) chords_.push_back({Tick(bar, step), length * kStep - kStep / 8, p, velocity});
    }

    void ChordPattern(const Section& section, int bar, int degree) {
        int velocity = section.part == Part::Chorus ? 82 : 70;
        if (section.part == Part::Break) return Chord(bar, 0, kBar, degree, 64);
        const char* pattern = style_.chords;
        auto triad = Triad(degree);
        for (int step = 0; step < kBar; ++step) {
            if (pattern[step] == 'a') {
                // A six-step cycle: the three chord tones, then the same three an octave up.
                // Sixteen is not a multiple of six, so the cycle is cut short and starts again
                // with every bar.
                int pitch = PitchAtOrAbove(triad[step % 3], 55) + (step % 6 >= 3 ? 12 : 0);
                chords_.push_back({Tick(bar, step), kStep - kStep / 8, pitch, rng_.Around(velocity - 10, 4)});
            } else if (pattern[step] == 'x') {
                int length = 1;
                while (step + length < kBar && pattern[step + length] == '-') ++length;
                Chord(bar, step, length, degree, rng_.Around(velocity, 3));
            }
        }
    }

    // A two-bar rhythm: a note list in steps, one rhythm cell per beat.
    std::vector<std::pair<int, int>> Rhythm(double density) {
        std::vector<std::pair<int, int>> notes;
        for (int beat = 0; beat < 8; ++beat) {
            int at = beat * 4;
            double d = density;
            // The weights match the cases below, index 6 being a rest. The last beat is a quarter
            // or, twice as likely, a rest, so phrases breathe. A half note has weight only on even
            // beats and so never crosses the bar line. The first beat gives a rest no weight, so
            // the list always has a note, which Answer needs when it takes the last one. Higher
            // density favours eighths and sixteenths.
            int cell = beat == 7
                           ? rng_.Weighted({1, 0, 0, 0, 0, 0, 2})
                           : rng_.Weighted({1.5 - d, 0.5 + 2.5 * d, 0.6, 0.6 * d, 1.6 * d * d,
                                            beat % 2 == 0 ? 1.4 - d : 0, beat == 0 ? 0 : 0.8 - 0.5 * d});
            switch (cell) {
                case 0:
                    notes.push_back({at, 4});
                    break;  // quarter
                case 1:
                    notes.insert(notes.end(), {{at, 2}, {at + 2, 2}});
                    break;  // eighths
                case 2:
                    notes.insert(notes.end(), {{at, 3}, {at + 3, 1}});
                    break;  // dotted eighth and sixteenth
                case 3:
                    notes.push_back({at + 2, 2});
                    break;  // off-beat eighth
                case 4:
                    notes.insert(notes.end(), {{at, 2}, {at + 2, 1}, {at + 3, 1}});
                    break;
                case 5:
                    notes.push_back({at, 8});  // half note over this beat and the next
                    // Together with the loop's own increment this skips the beat the half note
                    // covers.
                    ++beat;
                    break;
                default:
                    break;  // rest
            }
        }
        return notes;
    }

    // Gives every note of a rhythm a scale step: stepwise moves in an arch, chord tones on strong steps.
    Phrase Tune(const std::vector<std::pair<int, int>>& rhythm, int low, int high, int& current,
                const std::array<int, 2>& degrees, bool cadence) {
        Phrase phrase;
        int direction = 1;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            auto [step, length] = rhythm[i];
            // The line tends upwards in the first half of the notes and downwards in the second;
            // one move in four or so goes against the trend.
            if (i == rhythm.size() / 2) direction = -1;
            int move = rng_.Weighted({0.6, 3, 1.4, 0.5}) * (rng_.Chance(0.75) ? direction : -direction);
            // A move past the range turns back instead of sticking to its edge.
            if (current + move > high || current + move < low) move = -move;
            current = std::clamp(current + move, low, high);
            // Notes on the first and third beats, or a quarter or longer, are heard against the
            // harmony, so they go to a tone of their own bar's chord. Shorter ones in between may
            // be passing notes.
            if (step % 8 == 0 || length >= 4)
                current = NearestChordTone(current, degrees[step / kBar], low, high);
            // Runs after the chord fitting so that the tonic triad has the last word on the final
            // note.
            if (cadence && i + 1 == rhythm.size()) current = NearestChordTone(current, 0, low, high);
            int velocity = rng_.Around(step % 4 == 0 ? 104 : 88, 5);
            phrase.tones.push_back({step, length, current, velocity});
        }
        return phrase;
    }

    int NearestChordTone(int scaleStep, int degree, int low, int high) const {
        for (int distance = 0; distance < 7; ++distance)
            for (int candidate : {scaleStep - distance, scaleStep + distance}) {
                // Scale steps 0, 2 and 4 above the chord's degree, in any octave, are its tones.
                // The lower candidate is tried first and wins ties: step 3 over degree 0 becomes
                // 2, not 4. If no chord tone lies within the range, the step is returned as it
                // was.
                int offset = ((candidate - degree) % 7 + 7) % 7;
                if (candidate >= low && candidate <= high && offset % 2 == 0 && offset <= 4) return candidate;
            }
        return scaleStep;
    }

    // A section's melody as two-bar units: the motif A, A again over the next chords with a new ending,
    // A, and a closing B that ends on a chord tone of the tonic.
    std::vector<Phrase> Melody(double density, int low, int high, int bars,
                               const std::array<int, 4>& chords) {
        auto degrees = [&](int unit) {
            return std::array<int, 2>{chords[(2 * unit) % 4], chords[(2 * unit + 1) % 4]};
        };
        // Tune updates this by reference, so the closing phrase goes on from where the motif
        // ended.
        int current = (low + high) / 2;
        Phrase motif = Tune(Rhythm(density), low, high, current, degrees(0), false);
        std::vector<Phrase> units;
        for (int unit = 0; unit < bars / 2; ++unit) {
            // Tested first, so a four-bar melody is just the motif and the closing phrase. Eight
            // bars give motif, answer, motif, closing.
            if (unit + 1 == bars / 2)
                units.push_back(Tune(Rhythm(density * 0.8), low, high, current, degrees(unit), true));
            else if (unit % 2 == 1)
                units.push_back(Answer(motif, degrees(unit), low, high));
            else
                units.push_back(motif);
        }
        return units;
    }

    // The motif over other chords: its strong notes moved to the nearest chord tones, its last note held
    // a step higher, like a question.
    Phrase Answer(Phrase phrase, const std::array<int, 2>& degrees, int low, int high) {
        // The phrase came by value, so the motif itself is left as it was for its next use.
        for (Phrase::Tone& t : phrase.tones)
            if (t.step % 8 == 0 || t.length >= 4)
                t.scaleStep = NearestChordTone(t.scaleStep, degrees[t.step / kBar], low, high);
        Phrase::Tone& last = phrase.tones.back();
        last.scaleStep =
            NearestChordTone(std::min(last.scaleStep + 2, high), degrees[last.step / kBar], low, high);
        // Holds the last note until one beat before the phrase ends: from step 20 it lasts 32 - 20
        // - 4 = 8 steps. A note that is already longer keeps its length.
        last.length = std::max(last.length, 2 * kBar - last.step - 4);
        return phrase;
    }

    static void AddNotes(MidiTrack& track, const std::vector<Note>& notes, int channel) {
        for (const Note& n : notes) {
            auto pitch = static_cast<std::uint8_t>(std::clamp(n.pitch, 0, 127));
            auto velocity = static_cast<std::uint8_t>(std::clamp(n.velocity, 1, 127));
            auto status = static_cast<std::uint8_t>(channel);
            track.events.push_back(
                {static_cast<std::uint32_t>(n.tick), std::uint8_t(0x90 | status), pitch, velocity, {}});
            // At least one tick long, so the end never sorts before its own start.
            track.events.push_back({static_cast<std::uint32_t>(n.tick + std::max(n.length, 1)),
                                    std::uint8_t(0x80 | status),
                                    pitch,
                                    0,
                                    {}});
        }
        // Ends before starts on the same tick, so a repeated note is not cut by its predecessor's end.
        std::stable_sort(track.events.begin(), track.events.end(),
                         [](const MidiEvent& a, const MidiEvent& b) {
                             if (a.tick != b.tick) return a.tick < b.tick;
                             auto rank = [](const MidiEvent& e) {
                                 // Other events rank first, so the volume, pan and program set at
                                 // tick 0 apply before the first note.
                                 return e.Kind() == 0x80 ? 1 : e.Kind() == 0x90 ? 2 : 0;
                             };
                             return rank(a) < rank(b);
                         });
    }

    static MidiEvent Meta(std::uint8_t type, std::vector<std::uint8_t> bytes) {
        return {0, 0xFF, type, 0, std::move(bytes)};
    }
    static MidiEvent Text(std::uint8_t type, const std::string& text) {
        return Meta(type, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    MidiTrack Instrument(const std::string& name, int channel, int program, int volume, int pan,
                         const std::vector<Note>& notes) {
        MidiTrack track{name, {Text(MidiFile::kMetaTrackName, name)}};
        auto status = [&](int kind) { return static_cast<std::uint8_t>(kind | channel); };
        track.events.push_back({0, status(0xB0), 7, static_cast<std::uint8_t>(volume), {}});
        track.events.push_back({0, status(0xB0), 10, static_cast<std::uint8_t>(pan), {}});
        track.events.push_back({0, status(0xB0), 91, 40, {}});
        // The drums pass -1 and get no program change.
        if (program >= 0)
            track.events.push_back({0, status(0xC0), static_cast<std::uint8_t>(program), 0, {}});
        AddNotes(track, notes, channel);
        return track;
    }

    MidiFile File(int bars) {
        MidiFile file;
        file.division = Composer::kTicksPerQuarter;
        // Microseconds per quarter note: 120 BPM gives 500000. Compose's lower limit of 40 BPM
        // gives 1500000, which fits the three bytes written below.
        std::uint32_t tempo = static_cast<std::uint32_t>(std::lround(60e6 / options_.bpm));
        MidiTrack conductor{options_.title, {}};
        if (!options_.title.empty())
            conductor.events.push_back(Text(MidiFile::kMetaTrackName, options_.title));
        // Records the settings in the file, with the name of the style actually used even when the
        // seed chose it.
        conductor.events.push_back(Text(0x01, "songtool compose --seed " + std::to_string(options_.seed) +
                                                  " --bpm " + std::to_string(options_.bpm) + " --bars " +
                                                  std::to_string(options_.bars) + " --key " + options_.key +
                                                  " --style " + style_.name));
        conductor.events.push_back(
            Meta(MidiFile::kMetaTempo,
                 {std::uint8_t(tempo >> 16), std::uint8_t(tempo >> 8), std::uint8_t(tempo)}));
        // 4/4 time: the denominator is stored as a power of two.
        conductor.events.push_back(Meta(0x58, {4, 2, 24, 8}));
        // Flats are stored as a negative byte in two's complement, so -3 becomes 0xFD.
        conductor.events.push_back(
            Meta(0x59, {static_cast<std::uint8_t>(SignatureAccidentals(key_)), std::uint8_t(key_.minor)}));
        MidiEvent end = Meta(MidiFile::kMetaEndOfTrack, {});
        end.tick = static_cast<std::uint32_t>((bars + 1) * kBar * kStep);  // room for the last notes to ring
        conductor.events.push_back(end);
        file.tracks.push_back(std::move(conductor));
        file.tracks.push_back(Instrument("Drums", MidiFile::kDrumChannel, -1, 100, 64, drums_));
        file.tracks.push_back(Instrument("Bass", 0, style_.bassProgram, 100, 64, bass_));
        file.tracks.push_back(Instrument("Chords", 1, style_.chordProgram, 72, 44, chords_));
        file.tracks.push_back(Instrument("Lead", 2, style_.leadProgram, 96, 76, lead_));
        return file;
    }

    // Both are references, so the options and the style must outlive the writer. Compose uses it
    // within a single expression.
    const ComposeOptions& options_;
    const Style& style_;
    Key key_;
    Rng rng_;
    std::array<int, 4> verseChords_{}, chorusChords_{};
    int leadBase_ = 0, bassBase_ = 0;
    std::vector<Phrase> verseMelody_, chorusMelody_, breakMelody_;
    std::vector<Note> drums_, bass_, chords_, lead_;
};

}  // namespace

MidiFile Composer::Compose(const ComposeOptions& options) {
    if (options.bpm < 40 || options.bpm > 300)
        throw std::invalid_argument("a tempo of " + std::to_string(options.bpm) + " BPM (40 to 300)");
    // With fewer bars no section would fit between intro and outro: 7 would leave 3, less than the
    // shortest unit of 4.
    if (options.bars < 8) throw std::invalid_argument("a song needs at least 8 bars");
    Key key = ParseKey(options.key);
    // Seed 9 without a style gives entry 9 % 7 = 2.
    const Style& style =
        options.style.empty() ? kStyles[options.seed % kStyles.size()] : FindStyle(options.style);
    return SongWriter(options, style, key).Write();
}

std::vector<std::string> Composer::Styles() {
    std::vector<std::string> names;
    for (const Style& s : kStyles) names.push_back(s.name);
    return names;
}
