/*
 * Plays clips on an AudioSource frame by frame, without a sound device, and checks its position,
 * its flags and the voices it holds in the backend. The fixture makes one source and a ten-second
 * song, whose samples are all zero because only the length matters here. Most tests step one frame
 * more than the time they measure, since the frame that starts a sound does not move it. The last
 * test plugs in a hand-written backend and shows that the position then follows that backend and
 * not the frame time.
 */
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The length follows from the sample count: at 1000 mono samples a second, a clip of 0.2 s gets
// 200 samples.
std::shared_ptr<AudioClip> MakeClip(float seconds, const char* name = "clip") {
    constexpr int kRate = 1000;
    return std::make_shared<AudioClip>(name, kRate, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * kRate)));
}

class AudioSourceTest : public Testing::EngineTest {
protected:
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> song = MakeClip(10.0f, "song");

    VirtualAudioBackend& virtualBackend() {
        // The reference form of dynamic_cast throws std::bad_cast when another backend is
        // installed, so a wrong backend fails the test here.
        return dynamic_cast<VirtualAudioBackend&>(runtime().System<AudioSystem>().backend());
    }
    // SetClip stops and rewinds the source even when the clip is the same, so each call starts the
    // song from zero.
    void PlaySong() {
        source.SetClip(song);
        source.Play();
    }
    // Adding 0.5 before the cast rounds to the nearest frame. One second plus one frame is 61
    // frames, and a quotient just below 61 would otherwise be cut to 60.
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
};

TEST_F(AudioSourceTest, PositionAdvancesByRealTimeTimesPitchFromTheFrameAfterPlay) {
    struct Case {
        float pitch;
        float timeScale;
        float expected;  // after 2 s of real time
    };
    // The last two cases tell real time from scaled time: pitch 0.5 at time scale 0.5 still covers
    // 1 s, and a time scale of 0 still covers 2 s.
    for (Case c : {Case{1.0f, 1.0f, 2.0f}, Case{0.5f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 4.0f},
                   Case{0.5f, 0.5f, 1.0f}, Case{1.0f, 0.0f, 2.0f}}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        source.SetPitch(c.pitch);
        PlaySong();
        StepFrames(1);  // the frame that starts the sound does not move it
        EXPECT_FLOAT_EQ(source.time(), 0.0f);
        StepSeconds(2.0);
        EXPECT_NEAR(source.time(), c.expected, 1e-4);
        EXPECT_TRUE(source.isPlaying());
        source.Stop();
    }
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndStopRewinds) {
    PlaySong();
    // 61 frames: the first starts the sound and the other 60 bring it to 1.0 s.
    StepSeconds(1.0 + kFrame);
    source.Pause();
    StepSeconds(3.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 1.0f, 1e-4);

    source.UnPause();
    // No extra frame is added here, because a resumed voice moves from its first frame on: 1.0 +
    // 0.5 = 1.5.
    StepSeconds(0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.5f, 1e-4);

    // Play on a paused source resumes where it stopped; on a playing one it restarts.
    source.Pause();
    source.Play();
    EXPECT_NEAR(source.time(), 1.5f, 1e-4);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    source.Pause();  // pausing a stopped source does nothing
    EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, AClipStopsAtItsEndUnlessLoopingThenWraps) {
    source.SetClip(MakeClip(1.0f));
    source.Play();
    // Half a second past the end of a 1 s clip, the source has stopped by itself, rewound and
    // given its voice back.
    StepSeconds(1.5 + kFrame);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(virtualBackend().activeVoiceCount(), 0);

    source.SetLoop(true);
    source.Play();
    // 2.25 s of a looping 1 s clip wraps twice and leaves 0.25 s.
    StepSeconds(2.25 + kFrame);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, 1e-3);

    // Looping turned off while playing: the clip ends at its next end.
    source.SetLoop(false);
    // From 0.25 s the first half second reaches 0.75 s, still inside the clip. The next one would
    // reach 1.25 s, so the clip ends at 1.0 s.
    StepSeconds(0.5);
    EXPECT_TRUE(source.isPlaying());
    StepSeconds(0.5);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TimeSetWhilePlayingOrStoppedIsWherePlaybackGoesOn) {
    PlaySong();
    // The starting frame is spent before the seek, so the whole second after it counts: 4.0 + 1.0
    // = 5.0.
    StepFrames(1);
    source.SetTime(4.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(source.time(), 5.0f, 1e-4);

    // Rewound while stopped, as a continue does after a fall: Play starts there.
    source.Stop();
    // A stopped source keeps the time it is given and hands it to the next Play.
    source.SetTime(3.0f);
    EXPECT_FLOAT_EQ(source.time(), 3.0f);
    source.Play();
    StepSeconds(kFrame + 1.0);
    EXPECT_NEAR(source.time(), 4.0f, 1e-4);

    // Times outside the clip are clamped to its ends: 99 becomes the length of 10 s, and -1
    // becomes 0.
    source.SetTime(99.0f);
    EXPECT_FLOAT_EQ(source.time(), 10.0f);
    source.SetTime(-1.0f);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, AClipChangeStopsAndRewinds) {
    PlaySong();
    StepSeconds(kFrame + 1.0);
    // The same clip is assigned again, so the stop and rewind do not depend on the clip being a
    // different one.
    source.SetClip(song);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtTheScaledVolumeAndEndByThemselves) {
    source.SetVolume(0.5f);
    PlaySong();
    auto click = MakeClip(0.2f, "click");
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25. Without a scale the
    // source's own 0.5 is used.
    source.PlayOneShot(click, 0.5f);
    source.PlayOneShot(click);
    // ASSERT ends the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(source.oneShotVoices().size(), 2u);
    EXPECT_FLOAT_EQ(virtualBackend().Settings(source.oneShotVoices()[0])->volume, 0.25f);
    EXPECT_FLOAT_EQ(virtualBackend().Settings(source.oneShotVoices()[1])->volume, 0.5f);
    EXPECT_EQ(virtualBackend().activeVoiceCount(), 3);

    // Muting also reaches one-shots that are already sounding.
    source.SetMute(true);
    EXPECT_FLOAT_EQ(virtualBackend().Settings(source.oneShotVoices()[0])->volume, 0.0f);
    source.SetMute(false);

    // 0.25 s outlasts the 0.2 s click, so both one-shots leave the list while the song has seconds
    // to go.
    StepSeconds(kFrame + 0.25);
    EXPECT_TRUE(source.oneShotVoices().empty());
    EXPECT_TRUE(source.isPlaying());  // the clip goes on

    // Stop silences one-shots too; a missing clip plays nothing.
    source.PlayOneShot(click);
    source.Stop();
    EXPECT_EQ(virtualBackend().activeVoiceCount(), 0);
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(log().Contains("PlayOneShot was called with a null AudioClip"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndDisablingSilences) {
    // Awake waits for EndBatch, so the clip and the play-on-awake flag are set before a source
    // decides whether to start.
    runtime().BeginBatch();
    auto& autoSource = GameObject::Create("auto").AddComponent<AudioSource>();
    autoSource.SetClip(song);
    auto& quiet = GameObject::Create("quiet").AddComponent<AudioSource>();
    quiet.SetClip(song);
    quiet.SetPlayOnAwake(false);
    runtime().EndBatch();
    EXPECT_TRUE(autoSource.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());

    autoSource.gameObject().SetActive(false);
    EXPECT_FALSE(autoSource.isPlaying());
    autoSource.Play();
    EXPECT_FALSE(autoSource.isPlaying());
    EXPECT_TRUE(log().Contains("Can not play a disabled audio source"));
    // Activating the object again starts the sound without another call to Play.
    autoSource.gameObject().SetActive(true);
    EXPECT_TRUE(autoSource.isPlaying());
}

TEST_F(AudioSourceTest, AStreamedClipHasItsLengthAndHandle) {
    auto handle = std::make_shared<int>(7);
    auto music = std::make_shared<AudioClip>("music", 120.0f, handle);
    EXPECT_TRUE(music->streamed());
    EXPECT_FLOAT_EQ(music->length(), 120.0f);
    EXPECT_EQ(music->hostHandle(), handle);
    source.SetClip(music);
    source.Play();
    // 30 s of a 120 s clip is a quarter of its length.
    StepSeconds(kFrame + 30.0);
    EXPECT_NEAR(source.time() / music->length(), 0.25f, 1e-4);
}

// A song of the catalogue is a clip decoded on demand: the headless host plays it by its length and
// never decodes a sample.
TEST_F(AudioSourceTest, TheHeadlessHostPlaysAClipDecodedOnDemandWithoutDecodingIt) {
    int decodes = 0;
    // The clip is given 44100 * 150 sample frames, which makes 150 s. The decoder returns twice as
    // many values, one for each of the two channels.
    auto music = std::make_shared<AudioClip>("music", 44100, 2, 44100 * 150, [&decodes] {
        ++decodes;
        return std::vector<float>(2 * 44100 * 150);
    });
    EXPECT_FLOAT_EQ(music->length(), 150.0f);
    source.SetClip(music);
    source.Play();
    StepSeconds(kFrame + 10.0);
    source.SetTime(140.0f);
    StepSeconds(5.0);
    EXPECT_NEAR(source.time(), 145.0f, 1e-3);
    EXPECT_EQ(decodes, 0);
    EXPECT_FALSE(music->loaded());

    EXPECT_EQ(music->data().size(), 2u * 44100 * 150);  // a host that mixes asks, once
    // The second call must reuse the decoded samples, so the counter stays at 1.
    EXPECT_EQ(music->data().size(), 2u * 44100 * 150);
    EXPECT_EQ(decodes, 1);
}

// A host device: positions come from the device, not from frame time.
class FakeDevice final : public AudioBackend {
public:
    // Models a single voice: the id is fixed, and the arguments are kept for the test to compare.
    VoiceId StartVoice(const std::shared_ptr<AudioClip>&, float position, const VoiceSettings& s) override {
        started.push_back({position, s.pitch, s.loop});
        active = true;
        this->position = position;
        return 42;
    }
    void StopVoice(VoiceId) override { active = false; }
    void PauseVoice(VoiceId, bool p) override { paused = p; }
    void SetVoicePosition(VoiceId, float s) override { position = s; }
    void SetVoicePitch(VoiceId, float) override {}
    void SetVoiceVolume(VoiceId, float) override {}
    void SetVoiceLoop(VoiceId, bool) override {}
    // The position changes only when it is set from outside, so stepping frames cannot move it.
    float VoicePosition(VoiceId) const override { return active ? position : 0.0f; }
    bool VoiceActive(VoiceId) const override { return active; }

    struct Start {
        float position, pitch;
        bool loop;
    };
    std::vector<Start> started;
    float position = 0.0f;
    bool active = false;
    bool paused = false;
};

TEST_F(AudioSourceTest, APluggedBackendPlaysTheVoicesAndReportsTheirPosition) {
    PlaySong();
    auto device = std::make_unique<FakeDevice>();
    // Taken before the move, which leaves the unique_ptr empty. It is usable as long as the audio
    // system keeps the backend.
    FakeDevice& fake = *device;
    runtime().System<AudioSystem>().SetBackend(std::move(device));
    EXPECT_FALSE(source.isPlaying());  // voices do not move between backends

    // Set while no voice exists, these values must reach the device as arguments of StartVoice.
    source.SetPitch(0.5f);
    source.SetLoop(true);
    source.SetTime(2.0f);
    source.Play();
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_FLOAT_EQ(fake.started[0].position, 2.0f);
    EXPECT_FLOAT_EQ(fake.started[0].pitch, 0.5f);
    EXPECT_TRUE(fake.started[0].loop);

    // A second of frames adds nothing to the 7.5 s the device reports.
    fake.position = 7.5f;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(source.time(), 7.5f);
    source.Pause();
    EXPECT_TRUE(fake.paused);
    fake.active = false;  // the device ended the voice
    // The source learns in the next frame that its voice has ended, and then drops the paused
    // state as well.
    StepFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
}

}  // namespace
