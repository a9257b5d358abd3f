/*
 * Runs the songtool import command on synthesised audio and checks what it leaves in the data
 * folder: an audio copy, level files and an entry in usersongs/catalogue.json. Each test works in
 * a temporary folder, with sources at its top and the tool's results under data. Clicks at known
 * times let a level be compared with the beat that made it. Refusals are checked by their exact
 * messages and by the folder's contents before and after. The rule for file names is also tested
 * directly, through SongImporter::BaseName.
 */
#include "SongImporter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "SongFixtures.h"

using namespace SongTesting;
namespace fs = std::filesystem;

namespace {

// Import runs the tool with a data folder inside the temporary one; that folder is not made here,
// so the first import has to create it.
class ImportTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
    std::string Data() const { return Path("data"); }
    std::string User(const std::string& name) const { return Path("data/usersongs/" + name); }
    ToolRun Import(const std::string& audio, const std::string& name) {
        return Songtool({"import", audio, "--name", name, "--data", Data()});
    }
    Testing::TempFolder folder_;
};

// Platforms within 20 ms of a click, and every click after the tracker's first seconds with its
// beat, a platform or (where clicks come quicker than platforms may) a star, but for one in twenty.
void ExpectOnTheClicks(const std::string& base, double bpm, double first, double seconds) {
    LevelFiles level(base);
    ExpectPlayable(level, Level::kMinGap);
    std::vector<double> clicks;
    // At 128 BPM from 0.7 s in 30 s of audio the clicks are 0.46875 s apart and 63 of them fall
    // before 29.9 s. The first ten come before 5 s and are skipped below, which leaves 53 counted;
    // 53 / 20 in whole numbers lets 2 be missed.
    for (double t = first; t < seconds - 0.1; t += 60 / bpm) clicks.push_back(t);
    auto platforms = level.Platforms();
    for (float p : platforms) EXPECT_LE(Nearest(clicks, p), 0.020) << p;
    // These times are those of platforms and stars alike, since a quick click may have become a
    // star.
    std::vector<double> found(level.times.begin(), level.times.end());
    int missed = 0, counted = 0;
    for (double c : clicks) {
        if (c < 5) continue;
        missed += Nearest(found, c) > 0.020;
        ++counted;
    }
    EXPECT_LE(missed, counted / 20) << missed << " of " << counted;
}

TEST_F(ImportTest, ClickTrackGivesBeatsOnTheClicksAndACatalogueEntry) {
    const double bpm = 100, first = 0.3, seconds = 40;
    // The upper-case extension is part of the test: the copy must come out as .wav.
    WriteAudio(Path("Click Track.WAV"), ClickTrack(bpm, seconds, 44100, first), 44100);
    ToolRun run = Import(Path("Click Track.WAV"), "My Click: 100 BPM");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("] 100%"), std::string::npos) << "a progress bar for a long file";
    // The bar moves on through every stage, its percentage only growing, and ends its line.
    std::vector<int> shown;
    // For each percent sign, the number starts after the nearest space before it, so "] 100%"
    // gives 100; stoi stops at the sign.
    for (std::size_t at = run.err.find('%'); at != std::string::npos; at = run.err.find('%', at + 1))
        shown.push_back(std::stoi(run.err.substr(run.err.rfind(' ', at) + 1)));
    EXPECT_GE(shown.size(), 50u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(run.err.back(), '\n');

    auto catalogue = nlohmann::json::parse(ReadText(User("catalogue.json")));
    ASSERT_EQ(catalogue["songs"].size(), 1u);
    const auto& song = catalogue["songs"][0];
    EXPECT_EQ(song["s_Name"], "My Click: 100 BPM");
    // Capitals are lowered and a run of other characters becomes one underscore, so the colon and
    // space after Click give a single one. The level names carry the usersongs folder, the audio
    // name does not.
    EXPECT_EQ(song["name_beat"], "usersongs/my_click_100_bpm_beat");
    EXPECT_EQ(song["name_type"], "usersongs/my_click_100_bpm_type");
    EXPECT_EQ(song["audio"], "my_click_100_bpm.wav");
    EXPECT_EQ(song["typeSong"], 0);
    EXPECT_EQ(ReadText(User("my_click_100_bpm.wav")), ReadText(Path("Click Track.WAV")));

    ExpectOnTheClicks(User("my_click_100_bpm"), bpm, first, seconds);
    ToolRun check = Songtool({"check", User("my_click_100_bpm_beat.txt"), User("my_click_100_bpm_type.txt")});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    // A second song is added after the first.
    WriteAudio(Path("short.wav"), ClickTrack(120, 16, 22050, 0.5), 22050);
    run = Import(Path("short.wav"), "Short");
    ASSERT_EQ(run.status, 0) << run.err;
    // The 40 s song above shows a bar, this one of 16 s none.
    EXPECT_EQ(run.err, "") << "no progress bar for a short file";
    catalogue = nlohmann::json::parse(ReadText(User("catalogue.json")));
    ASSERT_EQ(catalogue["songs"].size(), 2u);
    EXPECT_EQ(catalogue["songs"][1]["audio"], "short.wav");
}

TEST_F(ImportTest, EveryFormatAndTempoKeepsItsBeats) {
    struct Case {
        const char* file;
        int rate;
        double bpm;
    };
    const Case cases[] = {
        {"a.flac", 48000, 90}, {"b.ogg", 44100, 128}, {"c.mp3", 44100, 150}, {"d.wav", 22050, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteAudio(Path(c.file), ClickTrack(c.bpm, 30, c.rate, 0.7), c.rate);
        ToolRun run = Import(Path(c.file), c.file);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string base = c.file;
        // The file name is also the song's name, and its dot becomes an underscore: a.flac is
        // stored as a_flac. Index 1 is the dot because each name has one letter before it.
        base[1] = '_';
        ExpectOnTheClicks(User(base), c.bpm, 0.7, 30);
    }
}

TEST_F(ImportTest, RefusesWhatItCannotUseAndAddsNothing) {
    WriteAudio(Path("song.wav"), ClickTrack(120, 16, 22050, 0.5), 22050);
    ASSERT_EQ(Import(Path("song.wav"), "Taken").status, 0);
    const std::string catalogue = ReadText(User("catalogue.json"));
    auto files = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Path("data/usersongs")))
            names.insert(entry.path().filename().string());
        return names;
    };
    const auto before = files();

    std::ofstream(Path("empty.ogg"));
    std::ofstream(Path("corrupt.mp3")) << std::string(4096, '\x5A');
    WriteAudio(Path("silent.wav"), std::vector<float>(44100 * 3, 0.0f), 44100);
    // A constant level of 0.0005 is not zero but counts as silence. This file and the silent one
    // last 3 s, under the 15 s minimum, yet the message expected names silence, so that is
    // reported ahead of the length.
    WriteAudio(Path("hum.wav"), std::vector<float>(44100 * 3, 0.0005f), 44100);
    WriteAudio(Path("brief.wav"), ClickTrack(120, 10, 22050, 0.5), 22050);
    // Eighteen seconds clears the minimum length, so the missing beat is what refuses this file.
    std::vector<float> one(44100 * 18, 0.0f);
    one[44100] = 0.9f;  // one click: no beat to follow
    WriteAudio(Path("one.wav"), one, 44100);
    struct Case {
        std::string audio;
        std::string name;
        std::string err;
    };
    const Case cases[] = {
        {Path("empty.ogg"), "Empty", "error: " + Path("empty.ogg") + " is empty\n"},
        {Path("corrupt.mp3"), "Corrupt",
         "error: " + Path("corrupt.mp3") +
             " is not audio this tool reads (Ogg Vorbis, FLAC, WAV or MP3): "
             "Cannot read the sound: Format not recognised.\n"},
        {Path("silent.wav"), "Silent", "error: " + Path("silent.wav") + " is silent\n"},
        {Path("hum.wav"), "Hum", "error: " + Path("hum.wav") + " is silent\n"},
        {Path("one.wav"), "One", "error: no steady beat found in " + Path("one.wav") + "\n"},
        {Path("brief.wav"), "Brief",
         "error: " + Path("brief.wav") + " is too short to play: 10 s (a song needs at least 15 s)\n"},
        {Path("missing.wav"), "Missing",
         "error: cannot read " + Path("missing.wav") + ": No such file or directory\n"},
        {Path("song.wav"), "taken", "error: a song named taken is already imported; pick another --name\n"},
        {Path("song.wav"), "../..", "error: the name \"../..\" has no letters or digits\n"},
        {Path("fifo.wav"), "Fifo", "error: cannot read " + Path("fifo.wav") + ": not a regular file\n"},
        {Path("huge.wav"), "Huge",
         "error: cannot read " + Path("huge.wav") + ": larger than a file of this kind can be\n"},
    };
    // A plain open for reading blocks on a fifo that has no writer, so the test would hang if the
    // import did not tell it from a regular file.
    ASSERT_EQ(::mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    std::ofstream(Path("huge.wav")).close();
    fs::resize_file(Path("huge.wav"), std::uintmax_t{2} << 30);  // sparse: takes no room
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = Import(c.audio, c.name);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ReadText(User("catalogue.json")), catalogue);
        EXPECT_EQ(files(), before);
    }

    // The text is 11 bytes long, so the parser fails at byte 12, the end of the input.
    std::ofstream(User("catalogue.json")) << "{\"songs\": [";
    ToolRun broken = Import(Path("song.wav"), "Other");
    EXPECT_EQ(broken.err,
              "error: " + User("catalogue.json") +
                  " cannot be read (JSON parse error at byte 12 (error 101)); it is left as it is\n");
    EXPECT_EQ(files(), before);
    // A catalogue that is not a regular file is not waited on, read or replaced either.
    fs::remove(User("catalogue.json"));
    ASSERT_EQ(::mkfifo(User("catalogue.json").c_str(), 0600), 0);
    EXPECT_EQ(
        Import(Path("song.wav"), "Other").err,
        "error: " + User("catalogue.json") + " cannot be read (not a regular file); it is left as it is\n");
    EXPECT_EQ(fs::status(User("catalogue.json")).type(), fs::file_type::fifo);
}

// Whatever the player's file and the given name are called, the import's files never replace a level
// file, the catalogue or another song's files; what a killed import left behind goes at the next one.
TEST_F(ImportTest, ImportedFilesNeverReplaceAnotherFile) {
    WriteAudio(Path("song.wav"), ClickTrack(120, 16, 22050, 0.5), 22050);
    ASSERT_EQ(Import(Path("song.wav"), "x").status, 0);
    const std::string beat = ReadText(User("x_beat.txt"));
    fs::copy_file(Path("song.wav"), Path("in.txt"));
    fs::copy_file(Path("song.wav"), Path("a.json"));
    // With the source's extension kept, the copy would be x_beat.txt, the beat file of song x; it
    // gets .audio instead. Likewise a.json imported as catalogue would land on catalogue.json.
    ToolRun asBeat = Import(Path("in.txt"), "x_beat");
    ASSERT_EQ(asBeat.status, 0) << asBeat.err;
    ToolRun asCatalogue = Import(Path("a.json"), "catalogue");
    ASSERT_EQ(asCatalogue.status, 0) << asCatalogue.err;

    EXPECT_EQ(ReadText(User("x_beat.txt")), beat);
    auto catalogue = nlohmann::json::parse(ReadText(User("catalogue.json")));
    ASSERT_EQ(catalogue["songs"].size(), 3u);
    EXPECT_EQ(catalogue["songs"][1]["audio"], "x_beat.audio");
    EXPECT_EQ(catalogue["songs"][2]["audio"], "catalogue.audio");
    for (const char* audio : {"x.wav", "x_beat.audio", "catalogue.audio"})
        EXPECT_EQ(ReadText(User(audio)), ReadText(Path("song.wav"))) << audio;

    // Left by kills: an audio copy no song names, a temporary file; and a file that is not the import's.
    fs::copy_file(Path("song.wav"), User("gone.wav"));
    std::ofstream(User("y_beat.txt.part-a1B2c3")) << "0.5#";
    std::ofstream(User("notes.md")) << "mine";
    std::ofstream(User("gone_beat_easy.txt")) << "0.5#";
    // The new song is y, so the leftover gone files are not simply overwritten: they go because no
    // song in the catalogue claims them.
    ASSERT_EQ(Import(Path("song.wav"), "y").status, 0);
    EXPECT_FALSE(fs::exists(User("gone.wav")));
    EXPECT_FALSE(fs::exists(User("gone_beat_easy.txt")));
    EXPECT_FALSE(fs::exists(User("y_beat.txt.part-a1B2c3")));
    EXPECT_TRUE(fs::exists(User("notes.md")));
    // x_beat_beat.txt belongs to the song x_beat and x_beat.txt to x, so the removal of leftovers
    // must not go by a shared start of the name.
    for (const char* kept : {"x.wav", "x_beat.txt", "x_beat_easy.txt", "x_beat_beat.txt",
                             "catalogue_type.txt", "catalogue_type_hard.txt", "y.wav"})
        EXPECT_TRUE(fs::exists(User(kept))) << kept;

    // Something in the way that is not an orphan file is not replaced.
    fs::create_directories(User("z_beat.txt/inside"));
    // Here z_beat.txt is a folder with something in it, and the refused import must not leave its
    // audio copy z.wav behind either.
    ToolRun blocked = Import(Path("song.wav"), "z");
    EXPECT_EQ(blocked.err,
              "error: " + User("z_beat.txt") + " is in the way and is left as it is; pick another --name\n");
    EXPECT_TRUE(fs::exists(User("z_beat.txt/inside")));
    EXPECT_FALSE(fs::exists(User("z.wav")));
}

TEST_F(ImportTest, NamesBecomeSafeFileNames) {
    // An accented letter is two bytes of UTF-8 but gives one underscore, and underscores at the
    // ends are dropped: in the Déjà vu case the à and the space after it share one, which makes
    // d_j_vu. Hyphens and underscores in a name stay.
    const std::pair<const char*, const char*> cases[] = {
        {"Hello World", "hello_world"},   {"../../etc/passwd", "etc_passwd"},
        {"  Déjà vu!  ", "d_j_vu"},       {"a/b\\c", "a_b_c"},
        {"track-01_mix", "track-01_mix"},
    };
    for (auto [name, base] : cases) EXPECT_EQ(SongImporter::BaseName(name), base) << name;
}

}  // namespace
