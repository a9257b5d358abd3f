/*
 * Writes short MIDI pieces from a table of styles, reshapes a file's tempo, drums and opening, and
 * computes when its beats fall. Etudes::Compose checks the options and hands them to an
 * EtudeWriter, which fills four note lists bar by bar and then turns them into tracks. Positions
 * are counted in sixteenth steps until Tick converts them. The random draws share one generator,
 * so their order is part of what a seed produces. Shape and ReferenceBeats work on a MidiFile and
 * both take their beat grid from MeterOf; beats read before Shape no longer fit a file it has
 * retimed or delayed.
 */
#include "Etudes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "SongRandom.h"

namespace {

constexpr int kStep = Composer::kTicksPerQuarter / 4;  // one sixteenth
constexpr std::uint8_t kTimeSignature = 0x58;

// Patterns hold one character per sixteenth of a bar: drums 'x' a hit, 'o' a soft one; bass 'R' the root,
// 'F' the fifth, 'W' a walking step; chords 'x' a chord held through '-', 'a' one chord tone.
struct EtudeStyle {
    const char* name;
    int numerator, denominator;
    int stepsPerBeat;  // 4: a quarter note beat; 6: a dotted quarter
    int leadProgram, chordProgram, bassProgram;
    // Each pattern needs one character per step of the bar, 12 for 3/4 and 6/8 and 16 for 4/4,
    // because the writer indexes it up to the bar length without checking the string's end.
    const char* kick;
    const char* snare;
    const char* hat;
    int hatNote;
    const char* bass;
    const char* chords;
    int chordVelocity;
    double swing;        // delay of the off eighths, in sixteenths
    double syncopation;  // chance that a lead note comes an eighth early, tied over the beat
};

constexpr std::array<EtudeStyle, 5> kEtudes{{
    {"waltz", 3, 4, 4, 73, 0, 32, "x...........", "....o...o...", "x...x...x...", 42, "R-----------",
     "....x-..x-..", 70, 0, 0.1},
    {"jig", 6, 8, 6, 21, 0, 32, "x.....x.....", "......x.....", "x.x.x.x.x.x.", 42, "R-----F-----",
     "a.a.a.a.a.a.", 66, 0, 0},
    {"offbeat", 4, 4, 4, 62, 16, 33, "x.......x.......", "....x.......x...", "..x...x...x...x.", 42,
     "W---W---W---W---", "..x-..x-..x-..x-", 100, 0, 0.45},
    {"swing", 4, 4, 4, 65, 0, 32, "x.......x.......", "....o.......o...", "x...x.x.x...x.x.", 51,
     "W---W---W---W---", "....x-......x-..", 72, 2.0 / 3, 0.25},
    {"chorale", 4, 4, 4, 0, 48, 32, "................", "................", "................", 42,
     "R---R---R---R---", "x---x---x---x---", 62, 0, 0},
}};

const EtudeStyle* Find(const std::string& name) {
    for (const EtudeStyle& s : kEtudes)
        if (name == s.name) return &s;
    return nullptr;
}

// This composer's own sequence of the shared generator.
class Rng : public SongRandom {
public:
    explicit Rng(std::uint64_t seed) : SongRandom(seed, 0x2545F4914F6CDD1Dull) {}
};

struct Note {
    int tick, length, pitch, velocity;
};

class EtudeWriter {
public:
    // Keeps references to both arguments, so they must outlive the writer. The progression is
    // drawn before the tonic; swapping the two draws would change the piece a seed gives. A bar of
    // 6/8 comes to 6 * 16 / 8 = 12 steps.
    EtudeWriter(const ComposeOptions& options, const EtudeStyle& style)
        : options_(options),
          style_(style),
          rng_(options.seed),
          bar_(style.numerator * 16 / style.denominator) {
        static constexpr std::array<std::array<int, 4>, 4> progressions{
            {{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}}};
        chords_ = progressions[rng_.Below(4)];
        tonic_ = 48 + rng_.Below(7);
    }

    // Meant to run once per writer, since the note lists only grow. The last bar skips the
    // patterns and holds the tonic chord for its whole length, and the lead stays out of the first
    // two bars.
    MidiFile Write() {
        for (int bar = 0; bar < options_.bars; ++bar) {
            bool last = bar + 1 == options_.bars;
            int degree = last ? 0 : chords_[bar % 4];
            if (last) {
                Add(bass_, bar, 0, bar_, Root(degree) - 12, 100);
                for (int pitch : Triad(degree)) Add(harmony_, bar, 0, bar_, pitch, 78);
                Add(lead_, bar, 0, bar_, Root(0) + 12, 92);
                // This hit is added for the chorale as well, whose patterns have no drums; File
                // then leaves the drum track out.
                drums_.push_back({Tick(bar, 0), kStep, 49, 100});
                break;
            }
            Drums(bar);
            Bass(bar, degree);
            Harmony(bar, degree);
            if (bar >= 2) Lead(bar, degree);
        }
        return File();
    }

private:
    // Swing delays only the third sixteenth of a group of four. With a swing of 2/3, step 2 of bar
    // 0 moves from tick 240 to 320, two thirds of the way through the quarter, as in a triplet.
    int Tick(int bar, int step) const {
        int tick = (bar * bar_ + step) * kStep;
        if (style_.swing > 0 && step % 4 == 2) tick += static_cast<int>(style_.swing * kStep);
        return tick;
    }
    // Ends the note an eighth of a sixteenth early so that neighbours stay apart: two steps last
    // 240 - 15 = 225 ticks. The velocity stays at 1 or more because MIDI reads a note-on with
    // velocity 0 as a note-off.
    void Add(std::vector<Note>& part, int bar, int step, int steps, int pitch, int velocity) {
        part.push_back({Tick(bar, step), steps * kStep - kStep / 8, pitch, std::clamp(velocity, 1, 127)});
    }
    static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
    // Maps a scale step, counted from the tonic, to a MIDI pitch. The octave is rounded down for
    // negative steps too, which keeps the table index within 0 to 6: step 9 gives octave 1 and
    // index 2, tonic + 16, while step -1 gives octave -1 and index 6, tonic - 1.
    int ScalePitch(int step) const {
        int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
        return tonic_ + 12 * octave + kMajor[step - 7 * octave];
    }
    int Root(int degree) const { return ScalePitch(degree) - 12; }
    // Stacks every other scale step, so the degree decides the chord's quality: degree 0 gives a
    // major triad, and degree 5 a minor one at 9, 12 and 16 semitones, before the octave is added.
    std::array<int, 3> Triad(int degree) const {
        return {ScalePitch(degree) + 12, ScalePitch(degree + 2) + 12, ScalePitch(degree + 4) + 12};
    }
    bool OnBeat(int step) const { return step % style_.stepsPerBeat == 0; }

    // Pushes hits directly instead of through Add. No clamp is needed, as the loudest is the kick
    // on the first step at 96 + 12 = 108.
    void Drums(int bar) {
        for (int step = 0; step < bar_; ++step) {
            int accent = step == 0 ? 12 : OnBeat(step) ? 4 : 0;
            if (style_.kick[step] == 'x') drums_.push_back({Tick(bar, step), kStep, 36, 96 + accent});
            if (style_.snare[step] == 'x') drums_.push_back({Tick(bar, step), kStep, 38, 92});
            if (style_.snare[step] == 'o') drums_.push_back({Tick(bar, step), kStep, 38, 48});
            if (style_.hat[step] == 'x')
                drums_.push_back({Tick(bar, step), kStep, style_.hatNote, 60 + accent});
        }
    }

    void Bass(int bar, int degree) {
        for (int step = 0; step < bar_; ++step) {
            char c = style_.bass[step];
            if (c != 'R' && c != 'F' && c != 'W') continue;
            // The dashes after a letter lengthen its note: in "R-----F-----" both notes last six
            // steps.
            int length = 1;
            while (step + length < bar_ && style_.bass[step + length] == '-') ++length;
            int pitch = Root(degree);
            if (c == 'F') pitch = ScalePitch(degree + 4) - 12;
            // Picks the walking tone by quarter: root, third, fifth, then sixth of the scale above
            // the chord's root. The four offsets cover bars of up to 16 steps.
            if (c == 'W' && step > 0)
                pitch = ScalePitch(degree + std::array<int, 4>{0, 2, 4, 5}[step / 4]) - 12;
            Add(bass_, bar, step, length, pitch, OnBeat(step) ? 100 : 90);
        }
    }

    void Harmony(int bar, int degree) {
        auto triad = Triad(degree);
        for (int step = 0; step < bar_; ++step) {
            char c = style_.chords[step];
            if (c == 'a') {
                // Takes the next chord tone every two steps. In the jig, steps 0, 2 and 4 play the
                // three tones upwards and step 6 starts again from the first, so both beats open
                // on the chord's root.
                Add(harmony_, bar, step, 2, triad[(step / 2) % 3],
                    style_.chordVelocity + (OnBeat(step) ? 14 : 0));
            } else if (c == 'x') {
                int length = 1;
                while (step + length < bar_ && style_.chords[step + length] == '-') ++length;
                for (int pitch : triad) Add(harmony_, bar, step, length, pitch, style_.chordVelocity);
            }
        }
    }

    // One rhythm cell per beat; pitches step through the scale, chord tones on the bar's first beat.
    void Lead(int bar, int degree) {
        int beat = style_.stepsPerBeat;
        for (int at = 0; at < bar_; at += beat) {
            // Values 0 and 1 both choose one note filling the beat, and 4 matches no branch, which
            // leaves the beat silent.
            int cell = rng_.Below(5);
            std::vector<std::pair<int, int>> notes;  // step, length
            if (beat == 6) {
                if (cell <= 1)
                    notes = {{0, 6}};
                else if (cell == 2)
                    notes = {{0, 2}, {2, 2}, {4, 2}};
                else if (cell == 3)
                    notes = {{0, 4}, {4, 2}};
            } else {
                if (cell <= 1)
                    notes = {{0, 4}};
                else if (cell == 2)
                    notes = {{0, 2}, {2, 2}};
                else if (cell == 3)
                    notes = {{0, 3}, {3, 1}};
            }
            for (auto [step, length] : notes) {
                // The move is drawn even when the next lines replace its result, so skipping it
                // there would shift the later draws.
                int move = rng_.Below(5) - 2;
                pitchStep_ = std::clamp(pitchStep_ + move, 7, 16);
                // A note on the bar's first step restarts the line on the chord's root or third,
                // an octave up; the others wander by up to two scale steps from the previous note,
                // across bar lines too. The highest restart is 5 + 7 + 2 = 14, inside the clamp's
                // range.
                if (at + step == 0) pitchStep_ = degree + 7 + 2 * rng_.Below(2);
                // Chance is asked before at > 0 is tested, so it is called for the first beat too;
                // reordering the conditions can change the rest of the piece. A four-step note at
                // step 4 becomes a six-step note at step 2, and gets the softer velocity since it
                // no longer starts on a beat.
                int start = at + step;
                // A syncopated note: struck an eighth before the beat and held over it.
                if (step == 0 && at + beat < bar_ && rng_.Chance(style_.syncopation) && at > 0)
                    start -= 2, length += 2;
                Add(lead_, bar, start, length, ScalePitch(pitchStep_) + 12, OnBeat(start) ? 100 : 86);
            }
        }
    }

    static MidiEvent Meta(std::uint8_t type, std::vector<std::uint8_t> bytes) {
        return {0, 0xFF, type, 0, std::move(bytes)};
    }

    // Builds one track with its name, volume and program ahead of the notes, so the channel is set
    // up before the first one sounds. A negative program sends no program change, as for the
    // drums.
    MidiTrack Track(const std::string& name, int channel, int program, int volume, std::vector<Note> notes) {
        MidiTrack track{name, {Meta(MidiFile::kMetaTrackName, {name.begin(), name.end()})}};
        auto status = [&](int kind) { return static_cast<std::uint8_t>(kind | channel); };
        track.events.push_back({0, status(0xB0), 7, static_cast<std::uint8_t>(volume), {}});
        if (program >= 0)
            track.events.push_back({0, status(0xC0), static_cast<std::uint8_t>(program), 0, {}});
        // Sorted on its own, apart from the setup events, which must stay in front.
        std::vector<MidiEvent> events;
        for (const Note& n : notes) {
            auto pitch = static_cast<std::uint8_t>(std::clamp(n.pitch, 0, 127));
            events.push_back({static_cast<std::uint32_t>(n.tick),
                              status(0x90),
                              pitch,
                              static_cast<std::uint8_t>(n.velocity),
                              {}});
            // A length of at least one tick keeps a note's end behind its own start; on the same
            // tick the sort below would put the end first.
            events.push_back(
                {static_cast<std::uint32_t>(n.tick + std::max(1, n.length)), status(0x80), pitch, 0, {}});
        }
        // Ends before starts on one tick, so a repeated note is not cut short by the one before.
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            return a.Kind() == 0x80 && b.Kind() == 0x90;
        });
        track.events.insert(track.events.end(), events.begin(), events.end());
        return track;
    }

    MidiFile File() {
        MidiFile file;
        file.division = Composer::kTicksPerQuarter;
        // The tempo counts quarter notes; a compound beat is one and a half of them.
        double quarters = options_.bpm * style_.stepsPerBeat / 4.0;
        auto tempo = static_cast<std::uint32_t>(std::lround(60e6 / quarters));
        MidiTrack conductor{options_.title, {}};
        if (!options_.title.empty())
            conductor.events.push_back(
                Meta(MidiFile::kMetaTrackName, {options_.title.begin(), options_.title.end()}));
        conductor.events.push_back(
            Meta(MidiFile::kMetaTempo,
                 {std::uint8_t(tempo >> 16), std::uint8_t(tempo >> 8), std::uint8_t(tempo)}));
        // MIDI stores the denominator as a power of two: 3 for 8, 2 for 4. A style with another
        // denominator needs a new case here.
        int denominatorPower = style_.denominator == 8 ? 3 : 2;
        conductor.events.push_back(
            Meta(kTimeSignature, {static_cast<std::uint8_t>(style_.numerator),
                                  static_cast<std::uint8_t>(denominatorPower), 24, 8}));
        MidiEvent end = Meta(MidiFile::kMetaEndOfTrack, {});
        // The end lies one bar after the last one: 64 bars of 4/4 end at 65 * 16 * 120 = 124800
        // ticks.
        end.tick = static_cast<std::uint32_t>((options_.bars + 1) * bar_ * kStep);
        conductor.events.push_back(end);
        file.tracks.push_back(std::move(conductor));
        // A kick pattern without hits marks a style without drums, even though drums_ holds the
        // closing hit.
        if (!drums_.empty() && std::strchr(style_.kick, 'x'))
            file.tracks.push_back(Track("Drums", MidiFile::kDrumChannel, -1, 100, drums_));
        file.tracks.push_back(Track("Bass", 0, style_.bassProgram, 100, bass_));
        file.tracks.push_back(Track("Chords", 1, style_.chordProgram, 80, harmony_));
        file.tracks.push_back(Track("Lead", 2, style_.leadProgram, 96, lead_));
        return file;
    }

    const ComposeOptions& options_;
    const EtudeStyle& style_;
    Rng rng_;
    int bar_;  // sixteenths in a bar
    std::array<int, 4> chords_{};
    int tonic_ = 48;
    // Carries the melody from note to note, in scale steps above the tonic. The initial value
    // matters when the lead's first bar opens with a rest.
    int pitchStep_ = 9;
    std::vector<Note> drums_, bass_, harmony_, lead_;
};

// Falls back to 500000 microseconds per quarter, MIDI's default of 120 BPM, when the event doesn't
// hold exactly three bytes.
std::uint32_t TempoOf(const MidiEvent& e) {
    return e.bytes.size() == 3
               ? (std::uint32_t(e.bytes[0]) << 16) | (std::uint32_t(e.bytes[1]) << 8) | e.bytes[2]
               : 500000;
}

MidiEvent TempoEvent(std::uint32_t tick, double microseconds) {
    // The tempo field has 24 bits, about 16.7 seconds per quarter, which is why Shape can fit a
    // silence of up to 16 seconds into a single quarter.
    auto tempo = static_cast<std::uint32_t>(std::clamp(std::lround(microseconds), 1L, 0xFFFFFFL));
    return {tick,
            0xFF,
            MidiFile::kMetaTempo,
            0,
            {std::uint8_t(tempo >> 16), std::uint8_t(tempo >> 8), std::uint8_t(tempo)}};
}

// The first time signature: its tick, ticks per beat and ticks per bar.
struct Meter {
    std::uint32_t origin = 0;
    std::uint32_t beat = 480, bar = 1920;
};

// Takes the first signature in track order, not the earliest by tick, and assumes 4/4 from tick 0
// when there is none. A division with the high bit set counts time-code frames instead of
// quarters, so 480 stands in for it.
Meter MeterOf(const MidiFile& file) {
    Meter meter;
    std::uint32_t quarter = file.division & 0x8000 ? 480 : file.division;
    meter.beat = quarter;
    meter.bar = 4 * quarter;
    for (const MidiTrack& track : file.tracks)
        for (const MidiEvent& e : track.events)
            if (e.IsMeta(kTimeSignature) && e.bytes.size() >= 2) {
                int numerator = std::max<int>(1, e.bytes[0]);
                std::uint32_t unit = quarter * 4 >> std::min<int>(e.bytes[1], 6);
                // Over eighths, numerators such as 6, 9 and 12 are counted in dotted quarters. At
                // 480 ticks per quarter, 6/8 has a unit of 240, a beat of 720 and a bar of 1440;
                // 3/4 has a beat of 480 and the same bar.
                bool compound = e.bytes[1] == 3 && numerator % 3 == 0 && numerator >= 6;
                meter.origin = e.tick;
                meter.beat = std::max<std::uint32_t>(1, compound ? 3 * unit : quarter);
                meter.bar = static_cast<std::uint32_t>(numerator) * unit;
                return meter;
            }
    return meter;
}

}  // namespace

std::vector<std::string> Etudes::Styles() {
    std::vector<std::string> names;
    for (const EtudeStyle& s : kEtudes) names.push_back(s.name);
    return names;
}

bool Etudes::Has(const std::string& style) {
    return Find(style) != nullptr;
}

MidiFile Etudes::Compose(const ComposeOptions& options) {
    const EtudeStyle* style = Find(options.style);
    if (!style) throw std::invalid_argument("unknown style \"" + options.style + "\"");
    if (options.bpm < 40 || options.bpm > 300)
        throw std::invalid_argument("a tempo of " + std::to_string(options.bpm) + " BPM (40 to 300)");
    if (options.bars < 8) throw std::invalid_argument("a song needs at least 8 bars");
    return EtudeWriter(options, *style).Write();
}

// Checks the silence and end tempo before touching the file, so those errors leave it unchanged.
// The order of the steps matters: the new tempo map is built on the original ticks, then the
// silence shifts it together with the notes.
void Shape(MidiFile& file, const Shaping& shaping) {
    if (shaping.silence < 0 || shaping.silence > 16)
        throw std::invalid_argument("a silence of " + std::to_string(shaping.silence) + " s (0 to 16)");
    if (shaping.bpmEnd != 0 && (shaping.bpmEnd < 40 || shaping.bpmEnd > 300))
        throw std::invalid_argument("an end tempo of " + std::to_string(shaping.bpmEnd) + " BPM (40 to 300)");
    Meter meter = MeterOf(file);
    // The tempo changes end at the last note's start.
    std::uint32_t last = 0, end = 0, tempo = 500000;
    bool tempoFound = false;
    for (const MidiTrack& track : file.tracks)
        for (const MidiEvent& e : track.events) {
            end = std::max(end, e.tick);
            // Note-ons with velocity 0 are note ends and don't count as starts.
            if (e.Kind() == 0x90 && e.data2 > 0) last = std::max(last, e.tick);
            if (!tempoFound && e.IsMeta(MidiFile::kMetaTempo)) tempo = TempoOf(e), tempoFound = true;
        }
    std::uint32_t introEnd = meter.origin + static_cast<std::uint32_t>(shaping.quietIntro) * meter.bar;
    for (MidiTrack& track : file.tracks) {
        std::vector<MidiEvent> kept;
        for (MidiEvent& e : track.events) {
            bool note = e.Kind() == 0x90 || e.Kind() == 0x80;
            bool drum = note && e.Channel() == MidiFile::kDrumChannel;
            if (drum && (!shaping.drums || e.tick < introEnd)) continue;
            // Quiet notes keep a third of their velocity, 92 becoming 30, but at least 1, since 0
            // would turn the start into an end.
            if (e.Kind() == 0x90 && e.tick < introEnd && e.data2 > 0)
                e.data2 = static_cast<std::uint8_t>(std::max(1, e.data2 / 3));
            kept.push_back(std::move(e));
        }
        track.events = std::move(kept);
    }

    // A new tempo map, one tempo for every beat.
    bool retime = shaping.bpmEnd > 0 || shaping.ritardando > 0;
    if (retime) {
        double quarterTicks = file.division & 0x8000 ? 480 : file.division;
        // Converts to the meter's own beats, so that bpmEnd is compared in the same unit: 180
        // quarters a minute in 6/8 are 120 beats.
        double startBpm = 60e6 / tempo * quarterTicks / meter.beat;
        // The ticks are unsigned, so a ritardando longer than the song starts at 0 instead of
        // wrapping around.
        std::uint32_t slowFrom = last > static_cast<std::uint32_t>(shaping.ritardando) * meter.bar
                                     ? last - static_cast<std::uint32_t>(shaping.ritardando) * meter.bar
                                     : 0;
        std::vector<MidiEvent> map;
        for (std::uint32_t tick = 0; tick <= last; tick += meter.beat) {
            // The factor scales speed, so the tempo value is divided by it. From 120 to 60 BPM,
            // the halfway point has 0.75, which is 90 BPM. A ritardando falls towards 0.6 at the
            // last note's start and multiplies with the other change.
            double factor = 1;
            if (shaping.bpmEnd > 0)
                factor *= 1 + (shaping.bpmEnd / startBpm - 1) * tick / std::max<double>(1, last);
            if (shaping.ritardando > 0 && tick > slowFrom)
                factor *= 1 - 0.4 * (tick - slowFrom) / std::max<double>(1, last - slowFrom);
            map.push_back(TempoEvent(tick, tempo / factor));
        }
        MidiTrack& conductor = file.tracks.front();
        std::erase_if(conductor.events, [](const MidiEvent& e) { return e.IsMeta(MidiFile::kMetaTempo); });
        conductor.events.insert(conductor.events.begin(), map.begin(), map.end());
    }

    // Silence: everything moves one quarter note later, and that first quarter lasts the silence.
    if (shaping.silence > 0) {
        std::uint32_t pad = file.division & 0x8000 ? 480 : file.division;
        // Track names and other meta events at tick 0 stay there; tempo, time signature and
        // channel events move even from tick 0. The tempo for the silence is inserted afterwards
        // so that it isn't shifted itself.
        for (MidiTrack& track : file.tracks)
            for (MidiEvent& e : track.events)
                if (e.tick > 0 || e.IsMeta(MidiFile::kMetaTempo) || e.IsMeta(kTimeSignature) ||
                    e.status < 0xF0)
                    e.tick += pad;
        MidiTrack& conductor = file.tracks.front();
        conductor.events.insert(conductor.events.begin(), TempoEvent(0, shaping.silence * 1e6));
    }
    // The inserted tempo events sit at the front out of order until this sort. It must be stable,
    // to keep note ends before starts on the same tick.
    for (MidiTrack& track : file.tracks)
        std::stable_sort(track.events.begin(), track.events.end(),
                         [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
}

// Walks the beat grid from the first time signature and keeps the times from the first note's
// start to the last one's. The result is empty for a file without notes.
std::vector<double> ReferenceBeats(const MidiFile& file) {
    std::vector<MidiNote> notes = file.Notes();
    if (notes.empty()) return {};
    // Relies on Notes() returning the earliest note first.
    double first = notes.front().start, lastStart = 0;
    std::uint32_t lastTick = 0;
    for (const MidiNote& n : notes)
        lastStart = std::max(lastStart, n.start), lastTick = std::max(lastTick, n.tick);
    Meter meter = MeterOf(file);
    std::vector<double> beats;
    for (std::uint32_t tick = meter.origin; tick <= lastTick; tick += meter.beat) {
        double t = file.Seconds(tick);
        // The millisecond of slack keeps a beat that coincides with the first or last note despite
        // rounding.
        if (t >= first - 1e-3 && t <= lastStart + 1e-3) beats.push_back(t);
    }
    return beats;
}
