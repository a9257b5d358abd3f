#include "SongImporter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>

#include "BeatTracker.h"
#include "Charter.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"

namespace fs = std::filesystem;

namespace {

// Below this peak (-60 dBFS) a file holds no music to follow.
constexpr float kSilence = 0.001f;
constexpr int kBarWidth = 30;
// A song shorter than this is over before a round gets going.
constexpr double kShortestSong = 15.0;
// A note this close to the middle of two beats makes the half beat a place for a Hard platform.
constexpr double kHalfBeatNote = 0.05;

// The import's progress bar, "\rimport [#####.....]  50%" redrawn in place whenever the whole
// percentage grows. Each stage fills its own share of the bar.
class ProgressBar {
public:
    explicit ProgressBar(std::ostream* out) : out_(out) {}
    ProgressBar& operator=(ProgressBar&& other) noexcept {
        std::swap(out_, other.out_);
        std::swap(shown_, other.shown_);
        return *this;
    }
    // The line ends however the import ends, so that an error is a line of its own.
    ~ProgressBar() {
        if (out_ && shown_ >= 0) *out_ << "\n";
    }

    // `done` (0 to 1) of the stage that fills the bar from `from` to `to`.
    void Stage(double from, double to, double done) { Draw(from + (to - from) * std::clamp(done, 0.0, 1.0)); }
    void Draw(double done) {
        int percent = static_cast<int>(done * 100);
        if (!out_ || percent <= shown_) return;
        shown_ = percent;
        int filled = static_cast<int>(done * kBarWidth);
        *out_ << "\rimport [" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
              << percent << "%" << std::flush;
    }

private:
    std::ostream* out_;
    int shown_ = -1;
};

// Samples at the analysis rate that one byte of a file may decode to, for the room made before decoding
// (Vorbis or MP3 of a low bit rate give 4 to 6; a file that gives more just grows its buffer).
constexpr double kMostSamplesPerByte = 8;
// Where the stages end on the bar: decoding and resampling, the beat analysis, the levels and copies.
constexpr double kDecoded = 0.4, kAnalysed = 0.95;

// The music as one channel at the tracker's analysis rate, decoded and resampled block by block, so
// that neither the file's bytes nor its audio at its own rate are ever held whole.
struct Decoded {
    std::vector<float> audio;  // at BeatTracker::kAnalysisRate
    double seconds = 0;
    float peak = 0;
};

Decoded DecodeForAnalysis(const Engine::ReadableFile& file, const Engine::AudioDecoder::Header& header,
                          ProgressBar& bar) {
    Decoded decoded;
    BeatTracker::Resampler resampler(header.frequency, BeatTracker::kAnalysisRate);
    // Room for what the header says, so the buffer is not grown (and copied) as it fills; but never
    // more than the file's bytes could hold, whatever length a damaged header claims.
    if (header.frames > 0) {
        double expected = static_cast<double>(header.frames) * BeatTracker::kAnalysisRate / header.frequency;
        decoded.audio.reserve(static_cast<std::size_t>(std::min(
                                  expected, kMostSamplesPerByte * static_cast<double>(file.size()))) +
                              1);
    }
    std::vector<float> mono;
    std::int64_t frames = 0;
    Engine::AudioDecoder::DecodeInBlocks(file, [&](std::span<const float> block) {
        std::size_t count = block.size() / static_cast<std::size_t>(header.channels);
        mono.resize(count);
        for (std::size_t f = 0; f < count; ++f) {
            float sum = 0;
            for (int c = 0; c < header.channels; ++c) sum += block[f * header.channels + c];
            mono[f] = sum / static_cast<float>(header.channels);
            decoded.peak = std::max(decoded.peak, std::fabs(mono[f]));
        }
        resampler.Push(mono, decoded.audio);
        frames += static_cast<std::int64_t>(count);
        if (header.frames > 0)
            bar.Stage(0, kDecoded, static_cast<double>(frames) / static_cast<double>(header.frames));
    });
    resampler.Finish(decoded.audio);
    decoded.seconds = static_cast<double>(frames) / header.frequency;
    return decoded;
}

// The user catalogue as it is, or a fresh one where there is none. A catalogue this cannot read (not a
// regular file, too large, not JSON, not a list of songs) is refused rather than replaced: appending to
// it would lose the songs it holds.
nlohmann::ordered_json ReadCatalogue(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return {{"songs", nlohmann::ordered_json::array()}};
    auto refuse = [&](const std::string& why) {
        return std::runtime_error(path.string() + " cannot be read (" + why + "); it is left as it is");
    };
    std::vector<std::uint8_t> bytes;
    if (auto failed = Engine::File::ReadAllBytes(path.string(), bytes, Engine::FileLimits::kCatalogue))
        throw refuse(failed.message());
    nlohmann::ordered_json catalogue;
    try {
        catalogue = Engine::JsonUtility::Parse<nlohmann::ordered_json>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Engine::JsonException& e) {
        throw refuse(e.what());
    }
    if (!catalogue.is_object() || !catalogue.value("songs", nlohmann::ordered_json()).is_array())
        throw refuse("not a song catalogue");
    return catalogue;
}

void WriteText(const fs::path& path, std::string_view text) {
    if (auto error = Engine::File::WriteAtomically(path.string(), text))
        throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
}

// The audio's file name: the song's base name with the extension of a known audio format, or ".audio".
// Level files end in "_beat.txt" and "_type.txt" and the catalogue is "catalogue.json", so whatever
// the player's file is called, its copy can never replace one of those, nor another song's audio.
constexpr const char* kAudioExtensions[] = {".wav", ".ogg", ".flac", ".mp3", ".audio"};

std::string AudioFileName(const std::string& base, const std::string& audioPath) {
    std::string extension = fs::path(audioPath).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : kAudioExtensions)
        if (extension == known) return base + extension;
    return base + ".audio";
}

// Every text the catalogue's songs hold: the names of the files they use are among them.
void CollectTexts(const nlohmann::ordered_json& value, std::set<std::string>& texts) {
    if (value.is_string()) texts.insert(value.get<std::string>());
    if (value.is_structured())
        for (const auto& item : value) CollectTexts(item, texts);
}

// A level file's name without its difficulty suffix ("x_beat_easy.txt" -> "x_beat.txt"), so that the
// Easy and Hard levels belong to the song that names the Normal one.
std::string NormalLevelName(const std::string& name) {
    for (const char* suffix : {"_easy.txt", "_hard.txt"})
        if (name.ends_with(suffix))
            return name.substr(0, name.size() - std::string_view(suffix).size()) + ".txt";
    return name;
}

bool IsImportFile(const std::string& name) {
    std::string level = NormalLevelName(name);
    if (level.ends_with("_beat.txt") || level.ends_with("_type.txt")) return true;
    return std::any_of(std::begin(kAudioExtensions), std::end(kAudioExtensions),
                       [&](const char* extension) { return name.ends_with(extension); });
}

// Files a killed import left behind: temporary files, and audio or level files of the import's own
// naming that no song of the catalogue names. Other files are left alone.
void RemoveOrphans(const fs::path& folder, const nlohmann::ordered_json& catalogue) {
    std::set<std::string> named;
    CollectTexts(catalogue["songs"], named);
    auto isNamed = [&](const fs::path& file) {
        fs::path level = NormalLevelName(file.filename().string());
        return named.contains(file.filename().string()) ||
               named.contains(std::string(SongImporter::kFolder) + "/" + level.stem().string());
    };
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || name == "catalogue.json") continue;
        bool partial = Engine::File::IsPartialName(name) || name.ends_with(".part");
        if (partial || (IsImportFile(name) && !isNamed(entry.path()))) fs::remove(entry.path(), error);
    }
}

// Refuses to replace a file that no song names but that is there all the same (not the import's).
void CheckFree(const std::vector<fs::path>& files) {
    std::error_code error;
    for (const fs::path& file : files)
        if (fs::exists(fs::symlink_status(file, error)))
            throw std::runtime_error(file.string() +
                                     " is in the way and is left as it is; pick another --name");
}

}  // namespace

// Runs of other characters become one underscore, with none at either end before the cut to 48:
// "My Song! (Live)" gives "my_song_live". Different names can share a base, which Import refuses.
// The unsigned char keeps negative values away from isalnum.
std::string SongImporter::BaseName(const std::string& name) {
    std::string base;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_')
            base += static_cast<char>(std::tolower(c));
        else if (!base.empty() && base.back() != '_')
            base += '_';
    }
    while (!base.empty() && base.back() == '_') base.pop_back();
    return base.substr(0, 48);
}

Level SongImporter::LevelFrom(const std::vector<double>& beats, const std::vector<double>& onsets,
                              ChartDifficulty difficulty) {
    Charter::Density density = Charter::DensityOf(difficulty);
    // The tracker carries its beat on past the music's end; the last platform is on the last sound.
    double end = onsets.empty() ? 0 : onsets.back() + Level::kMinGap;
    double first = std::max(Charter::kLeadIn, beats.empty() ? 0 : beats.front());
    // Platforms stand on the tracked beats themselves, also where no note sounds on them; Hard adds the
    // half beats where a note is heard.
    std::vector<double> candidates;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        candidates.push_back(beats[i]);
        if (difficulty != ChartDifficulty::Hard || i + 1 == beats.size()) continue;
        double half = (beats[i] + beats[i + 1]) / 2;
        auto near = std::lower_bound(onsets.begin(), onsets.end(), half - kHalfBeatNote);
        if (near != onsets.end() && *near <= half + kHalfBeatNote) candidates.push_back(half);
    }
    std::vector<double> platforms;
    for (double b : candidates) {
        if (b >= Charter::kLeadIn && b <= end &&
            (platforms.empty() || b - platforms.back() >= Charter::GapAt(density, b, first, end)))
            platforms.push_back(b);
    }
    Level level;
    std::size_t o = 0;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        level.Add(platforms[i], Level::kPlatform);
        if (i + 1 == platforms.size()) break;
        double last = platforms[i];
        int added = 0;
        for (; o < onsets.size() && onsets[o] < platforms[i + 1]; ++o) {
            bool clear = onsets[o] - last >= Level::kMinGap && platforms[i + 1] - onsets[o] >= Level::kMinGap;
            if (clear && added < density.starsBetween) {
                level.Add(onsets[o], Level::kStar);
                last = onsets[o];
                ++added;
            }
        }
    }
    return level;
}

SongImporter::Result SongImporter::Import(const std::string& audioPath, const std::string& name,
                                          const std::string& dataFolder, std::ostream& progress) {
    Result result;
    result.base = BaseName(name);
    if (result.base.empty()) throw std::runtime_error("the name \"" + name + "\" has no letters or digits");

    // The one open file is decoded and, once all is checked, copied: it is never read whole into memory.
    Engine::ReadableFile file;
    if (auto error = file.Open(audioPath, Engine::FileLimits::kAudio))
        throw std::runtime_error("cannot read " + audioPath + ": " + error.message());
    if (file.size() == 0) throw std::runtime_error(audioPath + " is empty");
    Decoded decoded;
    ProgressBar bar(nullptr);
    try {
        Engine::AudioDecoder::Header header = Engine::AudioDecoder::ReadHeader(file);
        // A long file shows a progress bar; one whose header does not tell its length shows it too.
        if (header.frames < 0 || static_cast<double>(header.frames) / header.frequency >= kProgressFrom)
            bar = ProgressBar(&progress);
        bar.Draw(0);
        decoded = DecodeForAnalysis(file, header, bar);
    } catch (const Engine::AudioFormatException& e) {
        throw std::runtime_error(audioPath +
                                 " is not audio this tool reads (Ogg Vorbis, FLAC, WAV or MP3): " + e.what());
    }
    result.seconds = decoded.seconds;
    if (decoded.audio.empty() || decoded.peak < kSilence) throw std::runtime_error(audioPath + " is silent");
    if (result.seconds < kShortestSong)
        throw std::runtime_error(
            audioPath + " is too short to play: " + std::to_string(static_cast<int>(result.seconds)) +
            " s (a song needs at least " + std::to_string(static_cast<int>(kShortestSong)) + " s)");

    auto analysis = BeatTracker::AnalyseAtAnalysisRate(
        std::move(decoded.audio), [&](double done) { bar.Stage(kDecoded, kAnalysed, done); });
    result.level = LevelFrom(analysis.beats, analysis.onsets);
    result.easy = LevelFrom(analysis.beats, analysis.onsets, ChartDifficulty::Easy);
    result.hard = LevelFrom(analysis.beats, analysis.onsets, ChartDifficulty::Hard);
    result.bpm = analysis.bpm;
    bar.Draw(kAnalysed + 0.01);
    if (result.level.Platforms() < 4) throw std::runtime_error("no steady beat found in " + audioPath);

    // Everything is checked before the first file is written; the catalogue is written last.
    fs::path folder = fs::path(dataFolder) / kFolder;
    fs::create_directories(folder);
    fs::path cataloguePath = folder / "catalogue.json";
    nlohmann::ordered_json catalogue = ReadCatalogue(cataloguePath);
    std::string beatName = std::string(kFolder) + "/" + result.base + "_beat";
    for (const auto& song : catalogue["songs"])
        if (song.is_object() && song.value("name_beat", "") == beatName)
            throw std::runtime_error("a song named " + result.base +
                                     " is already imported; pick another --name");
    std::string audioName = AudioFileName(result.base, audioPath);
    RemoveOrphans(folder, catalogue);
    std::vector<fs::path> levelFiles;
    for (const char* suffix : {"", "_easy", "_hard"})
        for (const char* kind : {"_beat", "_type"})
            levelFiles.push_back(folder / (result.base + kind + suffix + ".txt"));
    std::vector<fs::path> ours = levelFiles;
    ours.push_back(folder / audioName);
    CheckFree(ours);

    std::vector<fs::path> written;
    try {
        // The file analysed is the copy: it is not opened a second time.
        written.push_back(folder / audioName);
        if (auto error = file.CopyAtomically(written.back().string()))
            throw std::runtime_error("cannot write " + written.back().string() + ": " + error.message());
        bar.Draw(0.98);
        written.insert(written.end(), levelFiles.begin(), levelFiles.end());
        result.level.Save((folder / result.base).string());
        result.easy.Save((folder / result.base).string(), Charter::Suffix(ChartDifficulty::Easy));
        result.hard.Save((folder / result.base).string(), Charter::Suffix(ChartDifficulty::Hard));
        nlohmann::ordered_json entry;
        entry["s_Name"] = name;
        entry["name_beat"] = beatName;
        entry["name_type"] = std::string(kFolder) + "/" + result.base + "_type";
        entry["audio"] = audioName;
        entry["typeSong"] = 0;
        for (const char* unused : {"name_bin", "s_TimeBeat", "s_TimeBeatNhiphan"}) entry[unused] = "";
        entry["timePerfect"] = 0;
        entry["link"] = "";
        entry["bpm"] = std::round(result.bpm);
        catalogue["songs"].push_back(entry);
        WriteText(cataloguePath, catalogue.dump(2) + "\n");
    } catch (...) {
        std::error_code ignored;
        for (const fs::path& p : written) fs::remove(p, ignored);
        throw;
    }
    bar.Draw(1);
    return result;
}
