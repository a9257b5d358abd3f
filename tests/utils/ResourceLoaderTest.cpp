/*
 * Runs downloads against a local HTTP server and counts the requests that reach it, which shows
 * whether an answer came from memory, from a cache file or from the network. Most tests start a
 * request, step frames until its callback has run, and then look at the result and at the loader's
 * maps. DownloadFileUtil handles retries and stalls, while ResourceLoaderManager keeps downloads,
 * textures and sprites and shares a download between requests that wait for it. Both are
 * singletons, so the maps a test inspects are the ones its own requests filled.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/ImageConversion.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "utils/DownloadFileUtil.h"
#include "utils/ResourceLoaderManager.h"

using namespace Engine;
using namespace Quorvale::Utils;
namespace fs = std::filesystem;

namespace {

// Encodes a blank texture of the given size; the tests look at dimensions only, so the pixels do
// not matter.
std::string Png(int width, int height) {
    Texture2D texture(width, height);
    auto bytes = ImageConversion::EncodeToPNG(texture);
    return std::string(bytes.begin(), bytes.end());
}

class ResourceLoaderTest : public Testing::EngineTest {
protected:
    Testing::LocalHttpServer server;

    DownloadFileUtil& util() { return DownloadFileUtil::Instance(); }
    ResourceLoaderManager& loader() { return ResourceLoaderManager::Instance(); }

    // Hides the base version to fix its limit and a short frame of 3 ms. The test of chunked
    // downloads calls the base directly because it needs longer frames.
    bool StepUntil(const std::function<bool()>& done) { return EngineTest::StepUntil(done, 10.0, 3); }

    // One download through OnDownloadFile; the handle it ends with (empty after a failure).
    struct Outcome {
        bool called = false;
        WWW result;
        std::vector<float> progress;
    };
    Outcome& Download(const std::string& url, float secondTimeout, bool isCacheWWW, int maxRetry) {
        // Each outcome has its own allocation, since the callbacks keep a reference to it: a
        // vector of plain outcomes would move them when it grows. The fixture owns them, so a late
        // callback during the test still finds its target.
        outcomes_.push_back(std::make_unique<Outcome>());
        Outcome& outcome = *outcomes_.back();
        util().OnDownloadFile(
            url,
            [&outcome](WWW w) {
                outcome.called = true;
                outcome.result = std::move(w);
            },
            [&outcome](float p) { outcome.progress.push_back(p); }, secondTimeout, isCacheWWW, maxRetry, 0);
        return outcome;
    }

private:
    std::vector<std::unique_ptr<Outcome>> outcomes_;
};

TEST_F(ResourceLoaderTest, DownloadsAndKeepsTheDownloadForLaterRequests) {
    server.Serve("/data.bin", "hello");
    Outcome& first = Download(server.Url("/data.bin"), 5, true, 2);
    ASSERT_TRUE(StepUntil([&] { return first.called; }));
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.result->text(), "hello");
    EXPECT_EQ(server.RequestCount("/data.bin"), 1);

    // Served from the stored download: at once, with progress 1, and nothing asked of the server.
    Outcome& second = Download(server.Url("/data.bin"), 5, true, 2);
    // No frame has been stepped since the request, so the callback must have run inside the call
    // itself.
    EXPECT_TRUE(second.called);
    EXPECT_EQ(second.result, first.result);
    EXPECT_EQ(second.progress, (std::vector<float>{1.0f}));
    // A few more frames give a stray request time to reach the server before the count is read.
    StepFrames(3);
    EXPECT_EQ(server.RequestCount("/data.bin"), 1);
}

TEST_F(ResourceLoaderTest, AFailedDownloadIsRetriedMaxRetryTimesThenGivesAnEmptyResult) {
    Outcome& missing = Download(server.Url("/missing.png"), 5, true, 2);
    ASSERT_TRUE(StepUntil([&] { return missing.called; }));
    EXPECT_FALSE(missing.result);
    // The first attempt and two retries make three requests.
    EXPECT_EQ(server.RequestCount("/missing.png"), 3);
    // A failed download must not be stored, or later requests would be served the failure.
    EXPECT_TRUE(loader().dicResourceLoader.empty());

    server.ServeStalling("/stalled.bin", "abc", 1000);
    Outcome& stalled = Download(server.Url("/stalled.bin"), 1, false, 1);
    ASSERT_TRUE(StepUntil([&] { return stalled.called; }));
    EXPECT_FALSE(stalled.result);
    // One attempt and one retry, each given up because the body stalls.
    EXPECT_EQ(server.RequestCount("/stalled.bin"), 2);
}

// Progress that never moves fails an attempt after 10 × secondTimeout checks, one a frame, the first
// in the frame the download starts; a negative time-out counts as 1.
TEST_F(ResourceLoaderTest, StallTimeOutCountsChecksInTenthsOfSecondTimeout) {
    server.ServeStalling("/stalled.bin", "", 1000);
    for (auto [secondTimeout, frames] : {std::pair{-3.0f, 10}, {1.0f, 10}, {2.0f, 20}}) {
        // With no retries the frames counted belong to a single attempt.
        Outcome& outcome = Download(server.Url("/stalled.bin"), secondTimeout, false, 0);
        int stepped = 0;
        // The cap of 100 makes a stall that goes unnoticed fail the test instead of hanging it.
        while (!outcome.called && stepped < 100) {
            runtime().Step();
            ++stepped;
        }
        EXPECT_TRUE(outcome.called) << secondTimeout;
        EXPECT_FALSE(outcome.result) << secondTimeout;
        EXPECT_EQ(stepped, frames) << secondTimeout;
    }
}

// A chunked body tells no length; its progress used to stay 0 and the stall check gave it up after
// about a second even while its bytes kept arriving.
TEST_F(ResourceLoaderTest, ASteadilyArrivingChunkedDownloadIsNotTakenForAStall) {
    // 25 chunks of 2000 bytes, 50 ms apart, make 50000 bytes in about 1.25 seconds.
    server.ServeChunked("/song.ogg", std::string(2000, 'o'), 25, 50);  // over a second
    // A time-out of 1 allows ten checks without progress. At 16 ms a frame that is about 160 ms,
    // well over the 50 ms between chunks; at the fixture's usual 3 ms it would be 30 ms, and the
    // pauses themselves would count as stalls.
    Outcome& outcome = Download(server.Url("/song.ogg"), 1, false, 0);
    // Frames of a running game (about 16 ms each): ten checks without new bytes are a stall.
    ASSERT_TRUE(EngineTest::StepUntil([&] { return outcome.called; }, 10.0, 16));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->bytes().size(), 50000u);
    EXPECT_EQ(server.RequestCount("/song.ogg"), 1);
}

TEST_F(ResourceLoaderTest, DownloadSpriteCutsTheCentreSquare) {
    server.Serve("/wide.png", Png(300, 200), 200, "image/png");
    server.Serve("/tall.png", Png(200, 301), 200, "image/png");
    std::shared_ptr<Sprite> wide, tall;
    loader().DownloadSprite(server.Url("/wide.png"), [&](std::shared_ptr<Sprite> s) { wide = s; });
    loader().DownloadSprite(server.Url("/tall.png"), [&](std::shared_ptr<Sprite> s) { tall = s; });
    ASSERT_TRUE(StepUntil([&] { return wide && tall; }));
    // The side is the shorter edge, 200, and the rest is split evenly: (300 - 200) / 2 = 50 from
    // the left.
    EXPECT_EQ(wide->rect(), Rect(50, 0, 200, 200));
    // An odd rest is rounded down: (301 - 200) / 2 = 50.5 becomes 50.
    EXPECT_EQ(tall->rect(), Rect(0, 50, 200, 200));
    EXPECT_EQ(wide->pivot(), Vector2(0.5f, 0.5f));
}

TEST_F(ResourceLoaderTest, RequestsForADownloadInFlightShareItAndAFailureLetsALaterRequestRetry) {
    server.Serve("/cover.png", Png(64, 64), 200, "image/png");
    std::vector<std::shared_ptr<Sprite>> answers;
    // Both requests are made before a frame is stepped, so the second finds the first still under
    // way and must join it.
    for (int i = 0; i < 2; ++i)
        loader().DownloadSprite(server.Url("/cover.png"),
                                [&](std::shared_ptr<Sprite> s) { answers.push_back(s); });
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
    // The same pointer, so one sprite is made and shared and not one for each caller.
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(server.RequestCount("/cover.png"), 1);
    // Frames after the answers would bring out a callback that is called twice.
    StepFrames(3);
    EXPECT_EQ(answers.size(), 2u);

    // Each failed download tries the URL anew (four attempts of the routine) and answers with no sprite.
    int failedAnswers = 0;
    // Counts only answers without a sprite, so an unexpected image would leave the number short.
    auto failed = [&](std::shared_ptr<Sprite> s) { failedAnswers += s == nullptr; };
    loader().DownloadSprite(server.Url("/gone.png"), failed);
    // The wait entry has to go once the request is answered; if it stayed, the next request would
    // join a download that no longer runs.
    ASSERT_TRUE(StepUntil([&] { return loader().dicWait.empty(); }));
    EXPECT_EQ(server.RequestCount("/gone.png"), 4);
    EXPECT_EQ(failedAnswers, 1);
    loader().DownloadSprite(server.Url("/gone.png"), failed);
    ASSERT_TRUE(StepUntil([&] { return loader().dicWait.empty(); }));
    // Four more requests: the earlier failure is not remembered as an answer.
    EXPECT_EQ(server.RequestCount("/gone.png"), 8);
    EXPECT_EQ(failedAnswers, 2);
}

// A download that is not an image used to stay cached: later texture requests for it returned without
// a word and sprite requests waited for ever.
TEST_F(ResourceLoaderTest, ADownloadThatIsNotAnImageIsNotKeptAndEveryRequestForItIsAnswered) {
    server.Serve("/cover.png", "<html>not found</html>");
    const std::string url = server.Url("/cover.png");
    // The body arrives whole, so as a download it succeeds and is stored; only turning it into an
    // image can fail.
    Outcome& kept = Download(url, 5, true, 0);
    ASSERT_TRUE(StepUntil([&] { return kept.called; }));
    ASSERT_TRUE(loader().GetWWW(url));

    int textureAnswers = 0;
    loader().DownLoadTexture(url, [&](std::shared_ptr<Texture2D> t) { textureAnswers += t == nullptr; });
    // Answered without a frame in between, because the stored download is tried at once.
    EXPECT_EQ(textureAnswers, 1);
    // The useless download is dropped, so a later request fetches the URL afresh and can succeed
    // if the server has an image by then.
    EXPECT_FALSE(loader().GetWWW(url));
    EXPECT_TRUE(loader().dicTextureLoader.empty());

    int spriteAnswers = 0;
    // Three requests before the next frame share one wait, and each caller must still get its own
    // empty answer.
    for (int i = 0; i < 3; ++i)
        loader().DownloadSprite(url, [&](std::shared_ptr<Sprite> s) { spriteAnswers += s == nullptr; });
    ASSERT_TRUE(StepUntil([&] { return spriteAnswers == 3; }));
    EXPECT_TRUE(loader().dicWait.empty());
    EXPECT_TRUE(loader().dicSpriteLoader.empty());
    EXPECT_FALSE(loader().GetWWW(url));

    // Null answers are stored too, so the size tells that the callback ran and the element tells
    // that it brought nothing. The first request gets a body that is no image, the second a URL
    // that does not exist.
    std::vector<std::shared_ptr<Sprite>> whole;
    loader().DownloadSpriteDefault(
        url, [&](std::shared_ptr<Sprite> s) { whole.push_back(s); }, false);
    ASSERT_TRUE(StepUntil([&] { return whole.size() == 1; }));
    EXPECT_EQ(whole[0], nullptr);
    loader().DownloadSpriteDefault(
        server.Url("/missing.png"), [&](std::shared_ptr<Sprite> s) { whole.push_back(s); }, false);
    ASSERT_TRUE(StepUntil([&] { return whole.size() == 2; }));
    EXPECT_EQ(whole[1], nullptr);
}

TEST_F(ResourceLoaderTest, CachedImagesAreWrittenAsPngAndReadBackThroughFileUrls) {
    server.Serve("/img/cover.png", Png(40, 30), 200, "image/png");
    const std::string url = server.Url("/img/cover.png");
    std::shared_ptr<Sprite> sprite;
    loader().DownloadSpriteDefault(
        url, [&](std::shared_ptr<Sprite> s) { sprite = s; }, true);
    ASSERT_TRUE(StepUntil([&] { return sprite != nullptr; }));
    // The whole image is kept here, where DownloadSprite would cut a square of 30 from it.
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 40, 30));
    const fs::path cacheFile = fs::path(Application::persistentDataPath()) / "cover.png";
    ASSERT_TRUE(fs::exists(cacheFile));
    EXPECT_TRUE(loader().CheckExistCacheFile("cover.png"));
    EXPECT_EQ(loader().GetPathFileCache("cover.png"),
              "file://" + Application::persistentDataPath() + "/cover.png");

    // With the memory freed, the next request reads the file and asks nothing of the server.
    loader().FreeMemory();
    // Without this the wait below would be satisfied by the sprite from the first request.
    sprite.reset();
    loader().DownloadSpriteDefault(
        url, [&](std::shared_ptr<Sprite> s) { sprite = s; }, true);
    ASSERT_TRUE(StepUntil([&] { return sprite != nullptr; }));
    EXPECT_EQ(sprite->texture()->width(), 40);
    EXPECT_EQ(server.RequestCount("/img/cover.png"), 1);
    // A sprite read from the cache file is stored under its file URL, not under the address it
    // first came from.
    EXPECT_TRUE(loader().dicSpriteLoader.contains(loader().GetPathFileCache("cover.png")));
}

using CacheNameTest = Testing::EngineTest;

TEST_F(CacheNameTest, CacheNamesTakeTheLastPieceOfTheUrl) {
    const std::string folder = Application::persistentDataPath() + "/";
    struct Case {
        const char* url;
        const char* name;
        std::string file;
    };
    // A comma ends a piece just as a slash or a backslash does, so a,b.jpg gives b.jpg. The file
    // name gets .png added unless it has it already: b.jpg becomes b.jpg.png, while cover.png
    // stays.
    for (const Case& c : {Case{"http://h/x/a,b.jpg", "b.jpg", folder + "b.jpg.png"},
                          Case{"http://h/img/cover.png", "cover.png", folder + "cover.png"},
                          Case{"C:\\pics\\cat.png", "cat.png", folder + "cat.png"}}) {
        EXPECT_EQ(ResourceLoaderManager::GetCacheName(c.url), c.name);
        EXPECT_EQ(ResourceLoaderManager::GetCacheFilePath(c.name), c.file);
    }
}

TEST_F(ResourceLoaderTest, ReleasingDestroysTexturesAndEmptiesTheMaps) {
    server.Serve("/a.png", Png(8, 8), 200, "image/png");
    std::shared_ptr<Texture2D> texture;
    loader().DownLoadTexture(server.Url("/a.png"), [&](std::shared_ptr<Texture2D> t) { texture = t; });
    ASSERT_TRUE(StepUntil([&] { return texture != nullptr; }));
    EXPECT_TRUE(loader().dicResourceLoader.contains(server.Url("/a.png")));

    loader().RemoveTexture(server.Url("/a.png"));
    // The shared pointer still holds the object, but its texture is destroyed. Whoever keeps a
    // texture past its release has to ask alive first.
    EXPECT_FALSE(texture->alive());
    EXPECT_TRUE(loader().dicTextureLoader.empty());
    EXPECT_TRUE(loader().dicResourceLoader.empty());
    loader().RemoveTexture(server.Url("/a.png"));  // nothing stored: nothing happens

    // Cleared so that the wait below ends with the new texture and not at once with the dead one.
    texture.reset();
    loader().DownLoadTexture(server.Url("/a.png"), [&](std::shared_ptr<Texture2D> t) { texture = t; });
    ASSERT_TRUE(StepUntil([&] { return texture != nullptr; }));
    // Releasing through the download must have the same effect as releasing through the texture:
    // both maps are emptied and the texture made from the download is destroyed.
    loader().DisposeWWW(server.Url("/a.png"), loader().GetWWW(server.Url("/a.png")));
    EXPECT_FALSE(texture->alive());
    EXPECT_TRUE(loader().dicResourceLoader.empty());
    EXPECT_TRUE(loader().dicTextureLoader.empty());
}

}  // namespace
