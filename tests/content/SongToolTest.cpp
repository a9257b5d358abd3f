/*
 * Drives the song tool's command line in process: a test writes input files to a temporary folder,
 * passes arguments to Run and checks the exit status and the two captured streams. One test takes
 * a notes text through build, decrypt, notes and encrypt, where each step reads a file that an
 * earlier one left. The others pin the error line for bad input and the help text.
 */
#include "SongTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/BinaryContentWriter.h"
#include "content/ContentBytes.h"
#include "content/TestKey.h"
#include "support/EngineTest.h"

using namespace Testing;

namespace {

class SongToolTest : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // The arguments start at the command, with no program name before it. Each call gets fresh
    // streams, so a result holds the output of that run alone.
    Result Run(std::vector<std::string> args) {
        std::ostringstream out, err;
        int status = SongTool::Run(args, out, err);
        return {status, out.str(), err.str()};
    }

    std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
    // The stream is a temporary that closes before the path is returned, so the tool finds the
    // whole file on disk.
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    // A missing file reads as no bytes, which is why the caller uses at(0): it throws on an empty
    // result instead of reading past the end.
    Bytes Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder folder_;
    // Must stay declared after folder_, because members are initialised in declaration order and
    // this one writes into that folder.
    std::string key_ = WriteTextFile(folder_.path() / "key.json", kTestKeyJson);
};

// The input is out of time order on purpose. The notes end at ticks 0 + 500, 960 + 240 = 1200 and
// 300000 + 10, so pitch 75 is listed first although it is written last. At 0.5 / 480 s a tick, 960
// ticks give 1.000000 s and 500 give 0.520833 s. The 10-tick note is expected as Single with
// length zero.
TEST_F(SongToolTest, BuildThenNotesRoundTripsThroughEncryption) {
    WriteTextFile(folder_.path() / "song.notes",
                  "# a comment\n"
                  "960 240 74\n"
                  "track Lead\n"
                  "300000 10 72 90 3   # a tick that takes three bytes\n"
                  "0 500 75\n");
    ASSERT_EQ(Run({"build", Path("song.notes"), Path("song.bin"), "--key", key_}).status, 0);
    ASSERT_EQ(Run({"decrypt", Path("song.bin"), Path("plain.bin"), "--key", key_}).status, 0);
    EXPECT_EQ(Read("plain.bin").at(0), 'M');

    // Listed as the notes end; 300000 ticks of 0.5 / 480 s in single precision are 312.500031 s.
    const std::string expected =
        "0 3 0.000000 0.520833 75 Multi\n"
        "1 2 1.000000 0.250000 74 Multi\n"
        "2 0 312.500031 0.000000 72 Single\n";
    Result encrypted = Run({"notes", Path("song.bin"), "--difficulty", "Easy", "--key", key_});
    EXPECT_EQ(encrypted.status, 0) << encrypted.err;
    EXPECT_EQ(encrypted.out, expected);
    Result plain = Run({"notes", Path("plain.bin"), "--plain", "--difficulty", "Easy"});
    EXPECT_EQ(plain.out, expected);

    // Encrypting the decrypted file must give back the same bytes, so the output may depend on
    // nothing but the content and the key.
    ASSERT_EQ(Run({"encrypt", Path("plain.bin"), Path("again.bin"), "--key", key_}).status, 0);
    EXPECT_EQ(Read("again.bin"), Read("song.bin"));
}

TEST_F(SongToolTest, FailuresPrintOneErrorLineAndExitWithTwo) {
    Write("empty.bin", {});
    // The header promises one track, but the chunk that follows is tagged MTrx instead of MTrk.
    Write("badtrack.bin", Concat({Header(1), {'M', 'T', 'r', 'x', 0, 0, 0, 0}}));
    Write("garbage.bin", Bytes(32, 0x5A));
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the whole line, or its start when it ends in "..."
    };
    // Some cases also fix which check comes first: with the same empty file, an unknown difficulty
    // or an unreadable key file is reported instead of the empty content.
    for (const Case& c : {
             Case{{"notes", Path("empty.bin"), "--difficulty", "Easy", "--plain"},
                  "error: MIDI file is empty\n"},
             Case{{"notes", Path("empty.bin"), "--difficulty", "Easy", "--key", key_},
                  "error: MIDI file is empty\n"},
             Case{{"notes", Path("badtrack.bin"), "--difficulty", "Easy", "--plain"},
                  "error: Midi Failed to Load!: Invalid track!\n"},
             Case{{"notes", Path("garbage.bin"), "--difficulty", "Easy", "--key", key_}, "error: ..."},
             Case{{"notes", Path("missing.bin"), "--difficulty", "Easy", "--plain"},
                  "error: cannot read " + Path("missing.bin") + ": No such file or directory\n"},
             Case{{"notes", Path("empty.bin"), "--difficulty", "Hard", "--plain"},
                  "error: unknown difficulty Hard..."},
             Case{{"notes", Path("empty.bin"), "--plain"}, "error: notes needs --difficulty NAME..."},
             Case{{"notes", Path("empty.bin"), "--difficulty", "Easy", "--plain", "--key", key_},
                  "error: give..."},
             Case{{"encrypt", Path("empty.bin"), "--key", key_},
                  "error: encrypt takes 2 file argument(s)..."},
             Case{{"decrypt", Path("empty.bin"), Path("out.bin"), "--plain"},
                  "error: decrypt does not take --plain..."},
             Case{{"frobnicate"}, "error: unknown command frobnicate..."},
             Case{{"notes", "--difficulty"}, "error: option --difficulty needs a value..."},
             Case{{}, "error: no command..."},
             Case{{"notes", Path("empty.bin"), "--difficulty", "Easy", "--key", Path("nokey.json")},
                  "error: Content key: cannot read " + Path("nokey.json") + "\n"},
         }) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        Result r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        // Counted apart from the text, since a case that gives just the start of its message would
        // not notice a second line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        if (c.err.ends_with("...")) {
            // Drops the three dots before comparing, so "error: give..." accepts a line that
            // starts with "error: give".
            EXPECT_TRUE(r.err.starts_with(c.err.substr(0, c.err.size() - 3))) << r.err;
        } else {
            EXPECT_EQ(r.err, c.err);
        }
    }
}

TEST_F(SongToolTest, HelpDescribesTheCommands) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* text : {"songtool notes FILE --difficulty NAME", "songtool encrypt IN OUT --key KEYFILE",
                             "songtool decrypt", "songtool build"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

}  // namespace
