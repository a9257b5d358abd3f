/*
 * Turns the notes of a MIDI file into timed platforms and stars. Chart picks a lead track, reduces
 * its notes and the kick drum's to weighted onsets, and lets Choose take platforms greedily,
 * strongest first, at a spacing set by the difficulty and the position in the song. Kicks are
 * tried only after the lead has had its turn, and stars only once the platforms are final, because
 * each stage fits into the gaps left by the one before.
 */
#include "Charter.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// One moment where a note starts; notes of a chord are one onset.
struct Onset {
    double time;
    double strength;  // how strongly it is heard as a beat
};

// Strength of a note start by its place in the bar (whole, half, quarter, eighth notes), its loudness
// and its length.
double Strength(const MidiNote& note, std::uint16_t division) {
    // Places are one point apart while loudness and length can add two, so a loud, long quarter
    // note (2 + 1 + 1) can match the first beat of a bar (4). Bars are taken as four quarters
    // counted from tick 0. With the top bit of the division set, ticks do not divide quarters, so
    // place stays 0.
    double place = 0;
    if (!(division & 0x8000) && division > 0) {
        std::uint32_t quarter = division;
        place = note.tick % (4 * quarter) == 0                     ? 4
                : note.tick % (2 * quarter) == 0                   ? 3
                : note.tick % quarter == 0                         ? 2
                : note.tick % (quarter / 2 ? quarter / 2 : 1) == 0 ? 1
                                                                   : 0;
    }
    return place + note.velocity / 127.0 + std::min(note.end - note.start, 1.0);
}

std::vector<Onset> Onsets(const MidiFile& file, const std::vector<MidiNote>& notes,
                          bool (*wanted)(const MidiNote&, int), int track) {
    std::vector<Onset> onsets;
    for (const MidiNote& n : notes) {
        if (!wanted(n, track) || n.start < Charter::kLeadIn) continue;
        double strength = Strength(n, file.division);
        // Looks at the last onset only, so the notes must come ordered by start time. A chord
        // keeps the time of its first note and the strength of its strongest.
        if (!onsets.empty() && n.start - onsets.back().time < 0.01)
            onsets.back().strength = std::max(onsets.back().strength, strength);
        else
            onsets.push_back({n.start, strength});
    }
    return onsets;
}

bool OnTrack(const MidiNote& n, int track) {
    return n.track == track;
}
bool IsKick(const MidiNote& n, int) {
    return n.channel == MidiFile::kDrumChannel && (n.pitch == 35 || n.pitch == 36);
}

int BeatTrack(const MidiFile& file, const std::vector<MidiNote>& notes, const std::string& name) {
    std::map<int, int> melodic;  // notes per track off the drum channel
    for (const MidiNote& n : notes)
        if (n.channel != MidiFile::kDrumChannel) ++melodic[n.track];
    if (!name.empty()) {
        int track = file.FindTrack(name);
        if (track < 0) throw std::runtime_error("no track named \"" + name + "\"");
        return track;
    }
    int lead = file.FindTrack("Lead");
    if (lead >= 0 && melodic.count(lead)) return lead;
    // Of equally busy tracks the lowest number wins. Without melodic notes the result is -1 and
    // Chart relies on the kicks alone.
    int best = -1;
    for (auto [track, count] : melodic)
        if (best < 0 || count > melodic[best]) best = track;
    return best;
}

// Adds the strongest onsets first, each only when no chosen time lies within `gap(time)` of it.
template <typename Gap>
void Choose(std::set<double>& chosen, std::vector<Onset> candidates, const Gap& gapAt) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Onset& a, const Onset& b) { return a.strength > b.strength; });
    for (const Onset& c : candidates) {
        double gap = gapAt(c.time);
        // The set is ordered, so the nearest chosen time on either side is enough to check. Times
        // already in the set block candidates too, which keeps kicks clear of the lead's platforms
        // and stars clear of both their platforms.
        auto after = chosen.lower_bound(c.time);
        if (after != chosen.end() && *after - c.time < gap) continue;
        if (after != chosen.begin() && c.time - *std::prev(after) < gap) continue;
        chosen.insert(c.time);
    }
}

std::vector<Onset> Between(const std::vector<Onset>& onsets, double from, double to) {
    std::vector<Onset> inside;
    for (const Onset& o : onsets)
        if (o.time > from && o.time < to) inside.push_back(o);
    return inside;
}

}  // namespace

Charter::Density Charter::DensityOf(ChartDifficulty difficulty) {
    switch (difficulty) {
        case ChartDifficulty::Easy:
            return {0.55, 1.3, 1, true};
        case ChartDifficulty::Hard:
            return {0.26, 0.7, 4, true};
        case ChartDifficulty::Normal:
            break;
    }
    return {0.38, 1.0, 2, false};
}

double Charter::GapAt(const Density& density, double time, double first, double last) {
    constexpr double kLooser = 0.35, kRampShare = 0.6;
    if (!density.rising) return density.platformGap;
    // On Easy, with beats from 0 to 100 s, the gap is 0.7425 s at the start, about 0.646 s at 30 s
    // and 0.55 s from 60 s on. The tiny minimum avoids dividing by zero when first and last
    // coincide.
    double span = std::max(last - first, 1e-9) * kRampShare;
    double progress = std::clamp((time - first) / span, 0.0, 1.0);
    return density.platformGap * (1 + kLooser * (1 - progress));
}

std::string Charter::Suffix(ChartDifficulty difficulty) {
    return difficulty == ChartDifficulty::Easy ? "_easy" : difficulty == ChartDifficulty::Hard ? "_hard" : "";
}

ChartDifficulty Charter::ParseDifficulty(const std::string& name) {
    if (name == "easy") return ChartDifficulty::Easy;
    if (name == "normal") return ChartDifficulty::Normal;
    if (name == "hard") return ChartDifficulty::Hard;
    throw std::invalid_argument("unknown difficulty \"" + name + "\" (easy, normal or hard)");
}

Level Charter::Chart(const MidiFile& file, const Options& options) {
    std::vector<MidiNote> notes = file.Notes();
    Density density = DensityOf(options.difficulty);
    int track = BeatTrack(file, notes, options.track);
    std::vector<Onset> lead = track >= 0 ? Onsets(file, notes, OnTrack, track) : std::vector<Onset>{};
    std::vector<Onset> kicks = Onsets(file, notes, IsKick, -1);
    if (lead.empty() && kicks.empty()) throw std::runtime_error("no notes to chart after the first second");

    // Platforms: the lead's strong notes, then the kick wherever the lead leaves a long pause.
    std::set<double> platforms;
    double first = std::min(lead.empty() ? 1e9 : lead.front().time, kicks.empty() ? 1e9 : kicks.front().time);
    double end = std::max(lead.empty() ? 0 : lead.back().time, kicks.empty() ? 0 : kicks.back().time);
    auto gap = [&](double t) { return GapAt(density, t, first, end); };
    Choose(platforms, lead, gap);
    // The outer edges lie one fillGap outside the music, so the opening counts as a pause once the
    // first platform is later than kLeadIn, and the ending once the last one is before end. Since
    // edges is a copy, kicks added in one pause do not shift the pauses still to come.
    std::vector<double> edges{kLeadIn - density.fillGap};
    edges.insert(edges.end(), platforms.begin(), platforms.end());
    edges.push_back(end + density.fillGap);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        if (edges[i + 1] - edges[i] > density.fillGap)
            Choose(platforms, Between(kicks, edges[i] + gap(edges[i]), edges[i + 1] - gap(edges[i + 1])),
                   gap);

    // Stars: the lead's other notes between two platforms, clear of both and of each other.
    Level level;
    std::vector<double> sorted(platforms.begin(), platforms.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        level.Add(sorted[i], Level::kPlatform);
        if (i + 1 == sorted.size()) break;
        auto inside = Between(lead, sorted[i], sorted[i + 1]);
        // Choose goes by descending strength, so a negated time makes it walk the notes in time
        // order.
        for (Onset& o : inside) o.strength = -o.time;  // earliest first
        std::set<double> chosen{sorted[i], sorted[i + 1]};
        Choose(chosen, inside, [](double) { return Level::kMinGap; });
        int added = 0;
        // The set also holds the two platforms, which must not be added again as stars. It runs in
        // time order, so the cap keeps the earliest stars.
        for (double t : chosen)
            if (t != sorted[i] && t != sorted[i + 1] && added < density.starsBetween) {
                level.Add(t, Level::kStar);
                ++added;
            }
    }
    return level;
}
