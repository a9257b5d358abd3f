/*
 * Drives web requests end to end against files on disk and a small local HTTP server, then checks
 * how a received body turns into text, a texture, a sound clip or a bundle. The fixture restarts
 * the runtime so that relative paths resolve inside a temporary folder. A test first puts its
 * content in that folder or on the server, then constructs the request, and then waits for it by
 * blocking in Wait, by stepping frames or by polling isDone. Size and time limits are set
 * statically, so the tests that need them set them before making their requests.
 */
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/platform/ImageConversion.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// An empty behaviour that gives the coroutine test a component to start its routine on.
struct Host : MonoBehaviour {};

// The server and the folder are members, so both exist before the constructor body reads the
// folder's path.
class WebRequestTest : public Testing::EngineTest {
protected:
    Testing::LocalHttpServer server;
    Testing::TempFolder assets;

    WebRequestTest() {
        // The packaged folder is a runtime option, so the runtime has to be started again for
        // relative paths such as "beats/song1.txt" to resolve in the temporary folder.
        RuntimeOptions options = DefaultOptions();
        options.streamingAssetsPath = assets.str();
        RestartRuntime(options);
    }

    // Parent folders are made first because an ofstream does not create them. The stream is a
    // temporary that closes at the end of its statement, so the contents are on disk before the
    // caller opens a request.
    static void WriteFile(const fs::path& file, std::string_view contents) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
};

// Copies by range and not as a C string, so zero bytes survive and binary bodies can be compared
// too.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A 16-bit PCM WAV file, written by hand so that the test does not depend on the decoder's library.
std::string MakeWav(int frequency, int channels, const std::vector<std::int16_t>& samples) {
    // RIFF numbers are little-endian, and shifting gives that order on any host: 8000 (0x1F40)
    // becomes 40 1F 00 00.
    auto put32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    // Samples are counted over all channels, two bytes each. 16000 samples make 32000 data bytes
    // and a RIFF size of 32036, where 36 is the rest of the 44-byte header after its first 8
    // bytes.
    auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    put32(wav, 36 + dataSize);
    wav += "WAVEfmt ";
    // The format chunk is 16 bytes long and its format tag 1 means plain PCM. At 8000 Hz in stereo
    // the byte rate is 8000 * 2 * 2 = 32000 and a frame takes 4 bytes.
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, static_cast<std::uint16_t>(channels));
    put32(wav, static_cast<std::uint32_t>(frequency));
    put32(wav, static_cast<std::uint32_t>(frequency * channels * 2));
    put16(wav, static_cast<std::uint16_t>(channels * 2));
    put16(wav, 16);
    wav += "data";
    put32(wav, dataSize);
    // The cast keeps the two's complement bits, so -16384 is written as 0xC000, low byte first.
    for (auto sample : samples) put16(wav, static_cast<std::uint16_t>(sample));
    return wav;
}

TEST_F(WebRequestTest, LocalFilesAreReadByFileUrlAbsolutePathAndPackagedPath) {
    WriteFile(assets.path() / "beats/song1.txt", "0.5\n1.0\n");
    std::string absolute = (assets.path() / "beats/song1.txt").string();
    for (const std::string& url : {"file://" + absolute, absolute, std::string("beats/song1.txt")}) {
        SCOPED_TRACE(url);
        WebRequest request(url);
        // Nothing is stepped or waited for here: a local file must be complete as soon as the
        // constructor returns.
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(request.error(), "");
        EXPECT_EQ(request.text(), "0.5\n1.0\n");
        EXPECT_EQ(request.progress(), 1.0f);
    }
}

TEST_F(WebRequestTest, AMissingFileOrAnUnsupportedSchemeIsDoneWithAnError) {
    // Four ways to fail: an absent file by URL, an absent packaged file, a scheme that is not
    // handled, and a folder in place of a file. The wording of the error is left open; it must
    // just not be empty.
    for (const std::string& url : {std::string("file:///no/such/file.txt"), std::string("missing.txt"),
                                   std::string("ftp://host/x"), "file://" + assets.str()}) {
        SCOPED_TRACE(url);
        WebRequest request(url);
        ASSERT_TRUE(request.Wait(5.0));
        EXPECT_NE(request.error(), "");
        EXPECT_TRUE(request.bytes().empty());
        EXPECT_EQ(request.texture(), nullptr);
    }
}

TEST_F(WebRequestTest, ADownloadDeliversItsBytesOnceDone) {
    std::string body(100000, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values before repeating, so zeros and high
    // bytes are in the body and a text conversion or a cut at a zero would show.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    server.Serve("/data.bin", body);

    auto request = WebRequest::Get(server.Url("/data.bin"));
    // Completion is awaited by stepping frames here, where other tests block in Wait.
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(AsText(request->bytes()), body);
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(server.RequestCount("/data.bin"), 1);
}

TEST_F(WebRequestTest, ANon2xxStatusIsAnErrorWithTheStatusLine) {
    server.Serve("/gone", "nothing here", 404);
    server.Serve("/broken", "oops", 500);
    // Both requests are made before either is waited for, so they can be under way together.
    WebRequest notFound(server.Url("/gone"));
    WebRequest serverError(server.Url("/broken"));
    ASSERT_TRUE(notFound.Wait(10.0));
    ASSERT_TRUE(serverError.Wait(10.0));
    EXPECT_EQ(notFound.error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(notFound.responseCode(), 404);
    EXPECT_EQ(serverError.error(), "HTTP/1.1 500 Internal Server Error");
}

TEST_F(WebRequestTest, ARefusedConnectionIsAnError) {
    // The inner block destroys the server before the request is made, which leaves a port number
    // that was just in use but no longer has this server behind it.
    int port = 0;
    {
        Testing::LocalHttpServer closed;
        port = closed.port();
    }
    WebRequest request("http://127.0.0.1:" + std::to_string(port) + "/x");
    ASSERT_TRUE(request.Wait(10.0));
    EXPECT_NE(request.error(), "");
}

TEST_F(WebRequestTest, AStallingBodyHoldsItsProgressUntilAborted) {
    // 250 of 1000 announced bytes arrive, so progress must stop at 250 / 1000 = 0.25, a value a
    // float holds exactly.
    server.ServeStalling("/stall", std::string(250, 'x'), 1000);
    WebRequest request(server.Url("/stall"));

    StepUntil([&] { return request.progress() >= 0.25f; });
    EXPECT_FLOAT_EQ(request.progress(), 0.25f);
    // Nothing more comes: the progress stays and the request stays not done.
    for (int i = 0; i < 20; ++i) {
        runtime().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FLOAT_EQ(request.progress(), 0.25f);
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.error(), "");

    auto before = std::chrono::steady_clock::now();
    // Abort has to finish the request before it returns: isDone is read straight afterwards,
    // without a step or a wait.
    request.Abort();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));  // no poll period
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.error(), "Request aborted");
}

TEST_F(WebRequestTest, TheRuntimeTeardownAbortsDownloadsThatOutliveIt) {
    server.ServeStalling("/stall", "x", 10);
    auto request = WebRequest::Get(server.Url("/stall"));
    // The download is still open, with 1 of its 10 bytes sent, when the restart ends the runtime
    // it belongs to. The test still owns the request, so it can read the final state afterwards.
    RestartRuntime(DefaultOptions());
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    request.reset();  // destroyed after its runtime: nothing to unregister from
}

TEST_F(WebRequestTest, ARoutineWaitsForADownload) {
    server.Serve("/hello", "hello");
    auto& host = GameObject::Create("host").AddComponent<Host>();
    std::string received;
    // The URL is taken by value because the coroutine outlives the temporary string passed in. The
    // lambda captures nothing for the same reason: it is a temporary itself, and captures would
    // dangle once the routine is suspended. The request lives in the coroutine's frame, so the
    // inner capture stays valid across the wait.
    host.StartCoroutine([](std::string url, std::string& out) -> Routine {
        auto request = WebRequest::Get(url);
        co_await WaitUntil{[&request] { return request->isDone(); }};
        out = request->text();
    }(server.Url("/hello"), received));
    StepUntil([&] { return !received.empty(); });
    EXPECT_EQ(received, "hello");
}

TEST_F(WebRequestTest, DownloadedImagesDecodeToTexturesTheRightWayUp) {
    Texture2D source(3, 2);
    // Bottom-left red, top-right blue.
    auto& p = source.pixels();
    // Four bytes a pixel, rows from the bottom up: pixel 0 is the bottom-left one, with red at
    // byte 0 and alpha at byte 3.
    p[0] = 255, p[3] = 255;
    // Row 1, column 2 of a texture 3 wide is pixel 5, which starts at byte 20; blue is byte 22 and
    // alpha byte 23.
    std::size_t topRight = ((1 * 3) + 2) * 4;
    p[topRight + 2] = 255, p[topRight + 3] = 255;
    server.Serve("/img/cover.png", AsText(ImageConversion::EncodeToPNG(source)), 200, "image/png");
    // JPEG loses detail, so this image is checked by its size alone, while the PNG must come back
    // pixel for pixel.
    server.Serve("/img/cover.jpg", AsText(ImageConversion::EncodeToJPG(Texture2D(40, 30), 90)), 200,
                 "image/jpeg");
    // Served with the default status, so the transfer works and it is the decoding that fails,
    // giving a null texture and one warning.
    server.Serve("/img/not-an-image.png", "plain text");

    WebRequest png(server.Url("/img/cover.png"));
    WebRequest jpeg(server.Url("/img/cover.jpg"));
    WebRequest text(server.Url("/img/not-an-image.png"));
    ASSERT_TRUE(png.Wait(10.0) && jpeg.Wait(10.0) && text.Wait(10.0));

    auto texture = png.texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->pixels(), source.pixels());
    EXPECT_EQ(texture->name(), "cover.png");
    EXPECT_EQ(png.texture(), texture);  // decoded once

    ASSERT_NE(jpeg.texture(), nullptr);
    EXPECT_EQ(jpeg.texture()->width(), 40);
    EXPECT_EQ(jpeg.texture()->height(), 30);

    EXPECT_EQ(text.texture(), nullptr);
    EXPECT_EQ(log().Count("is not an image", LogType::Warning), 1);
}

TEST_F(WebRequestTest, SoundFilesDecodeToClips) {
    std::vector<std::int16_t> samples;
    // 16000 interleaved samples are 8000 stereo frames, one second at 8000 Hz. Even entries are
    // the first channel at 16384 / 32768 = 0.5, odd ones the second at -0.5, so swapped channels
    // would show.
    for (int i = 0; i < 2 * 8000; ++i) samples.push_back(static_cast<std::int16_t>((i % 2 ? -1 : 1) * 16384));
    WriteFile(assets.path() / "hit.wav", MakeWav(8000, 2, samples));

    // An OGG Vorbis file of half a second of a 440 Hz tone, mono, 22050 Hz.
    fs::path ogg = assets.path() / "tone.ogg";
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(ogg.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    std::vector<float> tone(11025);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 22050.0f);
    // This call counts frames and not samples; in mono the two are the same. 11025 frames at 22050
    // Hz last 0.5 s.
    sf_writef_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    // Closing finishes the file, so it has to come before the request reads it.
    sf_close(out);

    WebRequest wav("hit.wav");
    auto clip = wav.GetAudioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_NEAR(clip->data()[0], 0.5f, 1e-4);
    EXPECT_NEAR(clip->data()[1], -0.5f, 1e-4);

    WebRequest vorbis("file://" + ogg.string());
    auto toneClip = vorbis.GetAudioClip();
    ASSERT_NE(toneClip, nullptr);
    EXPECT_EQ(toneClip->frequency(), 22050);
    EXPECT_EQ(toneClip->channels(), 1);
    EXPECT_NEAR(toneClip->length(), 0.5f, 0.01f);

    // Starts like a WAV file but has no valid chunks, so a decoder that trusted the first four
    // bytes would go wrong; the clip must be null.
    WriteFile(assets.path() / "noise.wav", "RIFF junk");
    WebRequest junk("noise.wav");
    EXPECT_EQ(junk.GetAudioClip(), nullptr);
}

TEST_F(WebRequestTest, ABundleIsTheBytesUnderTheUrlsLastPieceAndDisposeReleasesThem) {
    server.Serve("/bundles/level1", "bundle bytes");
    // The query must not become part of the name: "level1?v=3" gives a bundle called "level1".
    WebRequest request(server.Url("/bundles/level1?v=3"));
    ASSERT_TRUE(request.Wait(10.0));
    auto bundle = request.assetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->name(), "level1");
    EXPECT_EQ(AsText(bundle->bytes()), "bundle bytes");

    // The Ref turns false on Unload although the test's own pointer still holds the object, which
    // is why bytes() can still be called and is found empty.
    Ref<AssetBundle> ref(bundle.get());
    bundle->Unload(true);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(bundle->bytes().empty());

    // Once disposed, the request has no bytes left to build a bundle from, so assetBundle() gives
    // null.
    request.Dispose();
    EXPECT_TRUE(request.bytes().empty());
    EXPECT_EQ(request.assetBundle(), nullptr);
}

}  // namespace

namespace {

// A body larger than the cap fails, whether its length is announced or it comes in chunks, and none of
// it is kept.
TEST_F(WebRequestTest, ABodyOverTheSizeCapFailsAnnouncedOrChunked) {
    WebRequest::Limits limits;
    limits.maxBodyBytes = 1000;
    WebRequest::SetLimits(limits);
    server.Serve("/announced", std::string(5000, 'a'));
    // Five chunks of 400 bytes make 2000, and the cap of 1000 is passed in the third, at 1200. No
    // total is announced, so the count has to be kept while receiving.
    server.ServeChunked("/chunked", std::string(400, 'c'), 5, 1);
    server.Serve("/small", std::string(1000, 's'));
    for (const char* path : {"/announced", "/chunked"}) {
        SCOPED_TRACE(path);
        WebRequest request(server.Url(path));
        ASSERT_TRUE(request.Wait(10.0));
        EXPECT_EQ(request.error(), "The body is larger than the limit of 1000 bytes");
        EXPECT_TRUE(request.bytes().empty());
    }
    // A body of exactly 1000 bytes still passes: the cap itself is allowed.
    WebRequest small(server.Url("/small"));
    ASSERT_TRUE(small.Wait(10.0));
    EXPECT_EQ(small.error(), "");
    EXPECT_EQ(small.bytes().size(), 1000u);
}

// A silent server used to keep a request open for ever.
TEST_F(WebRequestTest, ASilentServerEndsTheRequestAtTheOverallOrTheLowSpeedTimeOut) {
    server.ServeStalling("/silent", "x", 100);
    struct Case {
        const char* name;
        WebRequest::Limits limits;
        const char* text;
    };
    // Each set starts from the defaults and changes its own limit, so the error text tells which
    // one ended the request.
    WebRequest::Limits overall, lowSpeed;
    overall.timeoutSeconds = 0.5;
    // After its first byte the server sends nothing, which stays below 10 bytes a second for the
    // whole second.
    lowSpeed.lowSpeedBytesPerSecond = 10;
    lowSpeed.lowSpeedSeconds = 1;
    for (const Case& c : {Case{"overall", overall, "timed out"}, Case{"low speed", lowSpeed, "too slow"}}) {
        SCOPED_TRACE(c.name);
        WebRequest::SetLimits(c.limits);
        auto started = std::chrono::steady_clock::now();
        WebRequest request(server.Url("/silent"));
        ASSERT_TRUE(request.Wait(10.0));
        // Five seconds is well under the 10 given to Wait, so the limit must be what ended the
        // request.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_NE(request.error().find(c.text), std::string::npos) << request.error();
    }
}

// Progress of a chunked body grows with the bytes received (a stall check must see them arrive).
TEST_F(WebRequestTest, ProgressOfABodyOfUnknownLengthGrowsWithTheBytesReceived) {
    server.ServeChunked("/chunked", std::string(1000, 'c'), 20, 20);
    WebRequest request(server.Url("/chunked"));
    std::vector<float> seen;
    // No frame is stepped in this loop, so the download has to advance and finish without the
    // runtime's steps.
    while (!request.isDone()) {
        float p = request.progress();
        // Repeated values are skipped, so the sorted check below means that progress strictly
        // rose.
        if (seen.empty() || p != seen.back()) seen.push_back(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.bytes().size(), 20000u);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // With no known total, progress stays below 1 while bytes arrive and reaches 1 when the
    // request is done.
    EXPECT_LT(seen.back(), 1.0f);
    EXPECT_EQ(request.progress(), 1.0f);
}

}  // namespace
