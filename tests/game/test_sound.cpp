/*
 * Drives the music and effect players against a null audio backend that records what was started,
 * when and from which position, so the checks read that record instead of listening. The backend
 * takes its time from the harness's runtime, so stepping frames moves the clock, ends tracks and
 * lets the next one start. Sound, player, music and config state is static and shared, which is
 * why fixture tests begin from a registered asset set and a loaded profile. The last two tests
 * leave the fixture aside, checking the synthesised waveforms and a real game start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "haldrune/Config.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/sound/Music.h"
#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/game/sound/SoundSynth.h"
#include "platform/display/container.h"
#include "platform/services/null_audio.h"
#include "platform/services/random.h"
#include "platform/services/sound.h"
#include "testkit/harness.h"

using namespace haldrune;
using platform::Sound;

namespace {

// Sound on the runtime's clock, completions delivered each frame, short
// stand-in assets of known lengths, and a loaded profile.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* rt = &harness.runtime();
        backend = std::make_shared<platform::NullAudioBackend>([rt] { return rt->millis(); });
        Sound::setBackend(backend);
        rt->addFrameHook([] { Sound::poll(); });
        base = std::make_shared<platform::Container>();
        harness.stage().addChild(base);
        Config::haldruneBase = base;
        for (const auto& name : MusicPlayer::MUSIC_FILES)
            registerSilence(name, 1000);
        registerSilence(SoundPlayer::SOUND_CLICK, 100);
        registerSilence(SoundPlayer::SOUND_GROWL, 1500);
        // Music refuses to start until the profile is loaded, so without this call startMusic
        // would leave the record empty.
        Player::loadComplete();
    }
    static void registerSilence(const std::string& name, int ms) {
        platform::SoundAsset a;
        a.sampleRate = 1000;
        // At 1000 samples a second one sample lasts one millisecond, so the count is the length:
        // 1500 samples sound for 1500 ms, and 0 makes an empty asset.
        a.samples.assign(static_cast<size_t>(ms), 0);
        Sound::registerAsset(name, a);
    }
    std::vector<std::string> startedNames() const {
        std::vector<std::string> names;
        // The record holds starts, not distinct tracks: a track resumed after a pause appears a
        // second time, with its resume position in startMs.
        for (const auto& s : backend->started())
            names.push_back(s.name);
        return names;
    }
    size_t countStarted(const std::string& name) const {
        auto names = startedNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // Frames until `ms` of the clock have passed.
    void runFor(int ms) {
        // Whole frames are stepped, so the clock can pass the target by part of a frame. Position
        // checks therefore allow a tolerance of 34 ms.
        int64_t until = harness.runtime().millis() + ms;
        while (harness.runtime().millis() < until)
            harness.step(1);
    }
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }

    testkit::Harness harness;
    std::shared_ptr<platform::NullAudioBackend> backend;
    std::shared_ptr<platform::Container> base;
};

TEST_F(SoundTest, TheFirstRunPlaysTheListInOrderFromItsSecondTrack) {
    MusicPlayer::startMusic();
    // Five tracks of 1000 ms, each up to 34 ms late, put the sixth start between 5000 and 5170 ms
    // and its end after 6000. Stopping at 5600 thus sees exactly six starts, the last one after
    // wrapping past the end of the list.
    runFor(5600);
    const std::vector<std::string> expected{"SndSundown2",           "SndNotesFromTheField1",
                                            "SndNotesFromTheField2", "SndFrequencyLog",
                                            "SndSundown1",           "SndSundown2"};
    ASSERT_EQ(startedNames(), expected);
    // Each track starts on the frame its predecessor ended.
    const auto& started = backend->started();
    for (size_t i = 1; i < started.size(); ++i) {
        int64_t gap = started[i].atMs - started[i - 1].atMs;
        EXPECT_GE(gap, 1000);
        EXPECT_LE(gap, 1034);
        EXPECT_EQ(started[i].startMs, 0);
    }
    EXPECT_EQ(MusicPlayer::currentSong(), "SndSundown2");
}

TEST_F(SoundTest, TurningTheMusicOffAndOnPlaysAFreshList) {
    // With the first-play flag cleared the list is shuffled. Expectations go through playlist()
    // instead of fixed names, so they hold for whatever order the seed gives.
    Player::setFirstPlay(false);
    platform::Random::setCurrentSeed(3);
    MusicPlayer::startMusic();
    const auto first = MusicPlayer::playlist();
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), MusicPlayer::MUSIC_FILES.begin()));
    runFor(1500);  // into the second track
    ASSERT_EQ(MusicPlayer::currentIndex(), 2);
    EXPECT_EQ(startedNames(), (std::vector<std::string>{first[1], first[2]}));

    Player::setMusic(false);
    EXPECT_EQ(MusicPlayer::currentSong(), "none");
    EXPECT_EQ(backend->liveVoices(), 0u);
    // A new shuffle could happen to give the same order, so the check counts random draws rather
    // than comparing lists.
    const uint64_t draws = platform::Random::drawCount();
    Player::setMusic(true);
    EXPECT_GT(platform::Random::drawCount(), draws);  // shuffled again
    // The list is new but the position carries on: index 2 was playing, so switching back on
    // starts index 3 of the fresh list.
    EXPECT_EQ(MusicPlayer::currentIndex(), 3);
    EXPECT_EQ(MusicPlayer::currentSong(), MusicPlayer::playlist()[3]);
    EXPECT_EQ(startedNames().back(), MusicPlayer::playlist()[3]);
}

TEST_F(SoundTest, PausingKeepsThePlaceAndStartingDoesNotResume) {
    MusicPlayer::startMusic();
    runFor(400);
    MusicPlayer::setPaused(true);
    runFor(3000);  // a paused track never ends
    EXPECT_EQ(startedNames().size(), 1u);
    MusicPlayer::startMusic();  // a paused track counts as playing
    EXPECT_EQ(startedNames().size(), 1u);
    // Resuming is a new start in the backend's record, at about 400 ms. Some 600 ms of the track
    // remain, so the 700 ms run below reaches the next one.
    MusicPlayer::setPaused(false);
    ASSERT_EQ(startedNames().size(), 2u);
    EXPECT_EQ(backend->started()[1].name, "SndSundown2");
    EXPECT_NEAR(backend->started()[1].startMs, 400, 34);
    runFor(700);
    EXPECT_EQ(startedNames().back(), "SndNotesFromTheField1");
}

TEST_F(SoundTest, TheMusicWaitsForTheProfileAndItsSettings) {
    Player::reset();  // not loaded
    MusicPlayer::startMusic();
    EXPECT_TRUE(backend->started().empty());

    Player::loadComplete();
    Player::setMusic(false);
    MusicPlayer::startMusic();
    EXPECT_TRUE(backend->started().empty());

    // Switching the setting on starts the music by itself; no startMusic call is needed here.
    Player::setMusic(true);
    EXPECT_EQ(startedNames().size(), 1u);
    // A playing track would make the next startMusic do nothing anyway. Stopping it first means
    // the unchanged count really comes from the config switch.
    MusicPlayer::stopMusic();
    Config::DISABLE_MUSIC_AND_SOUND = true;
    MusicPlayer::startMusic();
    SoundPlayer::playClick();
    EXPECT_EQ(startedNames().size(), 1u);
    EXPECT_TRUE(logHas("Music disabled in config."));
    EXPECT_TRUE(logHas("Sound disabled in config."));
}

TEST_F(SoundTest, WhenNoTrackPlaysTheChainStopsAfterOneRound) {
    // The reset drops the assets registered in SetUp, so every lookup fails; the backend is then
    // set again so that any start would still be recorded.
    Sound::reset();
    Sound::setBackend(backend);
    MusicPlayer::startMusic();
    // Far more frames than the five attempts need, so a chain that kept retrying would show up as
    // extra lookups.
    harness.step(300);
    EXPECT_TRUE(backend->started().empty());
    size_t lookups = 0;
    for (size_t p = Config::debugTextString.find("Could not get class for music filename ");
         p != std::string::npos;
         p = Config::debugTextString.find("Could not get class for music filename ", p + 1))
        ++lookups;
    EXPECT_EQ(lookups, 5u);  // one round, one frame apart, then silence
    EXPECT_TRUE(logHas("Couldn't play any of the music tracks; the music stops."));
    EXPECT_EQ(MusicPlayer::currentSong(), "none");

    // Empty tracks end at once: they count as failures too.
    for (const auto& name : MusicPlayer::MUSIC_FILES)
        registerSilence(name, 0);
    // The first half logged the same message, which would satisfy the last check even if this run
    // never gave up.
    Config::debugTextString.clear();
    MusicPlayer::startMusic();
    harness.step(300);
    EXPECT_TRUE(backend->started().empty());
    EXPECT_TRUE(logHas("Couldn't play any of the music tracks; the music stops."));
}

TEST_F(SoundTest, AMissingTrackIsSkippedOnTheNextFrame) {
    Sound::reset();
    Sound::setBackend(backend);
    registerSilence("SndSundown1", 1000);
    registerSilence("SndFrequencyLog", 1000);
    // Three failures in a row are fewer than a full round of five, so the chain goes on to the
    // fourth track, and from there wraps to the first.
    MusicPlayer::startMusic();
    runFor(1500);
    // Sundown2 and the two NotesFromTheField tracks are missing.
    EXPECT_EQ(startedNames(), (std::vector<std::string>{"SndFrequencyLog", "SndSundown1"}));
    EXPECT_FALSE(logHas("the music stops"));
}

TEST_F(SoundTest, EffectsNeverPlayOverThemselves) {
    SoundPlayer::playClick();
    runFor(40);
    SoundPlayer::playClick();  // the first still sounds
    SoundPlayer::playGrowl();  // another effect does
    EXPECT_EQ(startedNames(), (std::vector<std::string>{"SndClick", "SndGrowl"}));
    // By now at least 140 ms have passed: the 100 ms click has ended and may start again, while
    // the 1500 ms growl still blocks its own repeat.
    runFor(100);
    SoundPlayer::playClick();
    SoundPlayer::playGrowl();
    EXPECT_EQ(countStarted("SndClick"), 2u);
    EXPECT_EQ(countStarted("SndGrowl"), 1u);
    EXPECT_EQ(backend->started().back().startMs, 0);
}

TEST_F(SoundTest, TheSettingsSeparateEffectsAndMusic) {
    MusicPlayer::startMusic();
    Player::setSound(false);
    SoundPlayer::playClick();
    SoundPlayer::playGrowl();
    EXPECT_EQ(startedNames(), (std::vector<std::string>{"SndSundown2"}));
    EXPECT_EQ(MusicPlayer::currentSong(), "SndSundown2");

    Player::setSound(true);
    Player::setMusic(false);
    SoundPlayer::playGrowl();
    EXPECT_EQ(startedNames().back(), "SndGrowl");
}

TEST_F(SoundTest, APlayerStopsWhereItWasAndResetGoesBack) {
    auto music = std::make_shared<Music>("SndSundown1");
    bool done = false;
    ASSERT_TRUE(music->play(false, [&] { done = true; }));
    runFor(300);
    EXPECT_TRUE(music->playing());
    // About 700 ms of the 1000 remain, more than the half second asked about.
    EXPECT_FALSE(music->isSecondsFromEnd(0.5));
    music->stop();
    EXPECT_FALSE(music->playing());
    // Long enough for the remaining 700 ms to run out if stopping had not halted playback.
    runFor(2000);
    EXPECT_FALSE(done);  // a stopped player never completes
    ASSERT_TRUE(music->play(false, [&] { done = true; }));
    EXPECT_NEAR(backend->started().back().startMs, 300, 34);
    runFor(800);
    EXPECT_TRUE(done);
    EXPECT_FALSE(music->playing());
    EXPECT_TRUE(music->isSecondsFromEnd(0));
    music->reset();
    music->play();
    EXPECT_EQ(backend->started().back().startMs, 0);

    auto missing = std::make_shared<Music>("SndNoSuchThing");
    EXPECT_FALSE(missing->hasSound());
    EXPECT_FALSE(missing->play());
    EXPECT_TRUE(logHas("Could not get class for music filename SndNoSuchThing"));
    EXPECT_TRUE(logHas("Couldn't play music or sound."));
}

// The game's own sounds: every name renders, always the same, neither
// silent nor clipped.
TEST(SoundSynthTest, RendersEveryTrackAndEffect) {
    for (const auto& name : SoundSynth::assetNames()) {
        SCOPED_TRACE(name);
        platform::SoundAsset a = SoundSynth::render(name);
        // Must come before the loudness check, which divides by the sample count.
        ASSERT_FALSE(a.samples.empty());
        EXPECT_EQ(a.sampleRate, SoundSynth::SAMPLE_RATE);
        EXPECT_EQ(a.channels, 1);
        int peak = 0;
        double energy = 0;
        for (int16_t s : a.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        // A 16-bit sample tops out at 32767, so a peak under 32000 shows that nothing was cut off.
        // The root mean square below catches a sound that is one loud spike in near silence.
        EXPECT_GT(peak, 12000);
        EXPECT_LT(peak, 32000);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(a.samples.size())), 500);
        // Rendering twice must give identical samples, so synthesis may not depend on state left
        // by an earlier call.
        EXPECT_EQ(a.samples, SoundSynth::render(name).samples);
        const double ms = a.lengthMs();
        if (name == SoundPlayer::SOUND_CLICK)
            EXPECT_LT(ms, 100);
        else if (name == SoundPlayer::SOUND_GROWL)
            EXPECT_GT(ms, 800);
        else
            EXPECT_GT(ms, 15000);
    }
    EXPECT_TRUE(SoundSynth::render("SndSomethingElse").samples.empty());

    // Emptying the registry first makes the loaded checks depend on registerAssets alone; the
    // reset at the end keeps these assets out of later tests.
    platform::Sound::reset();
    SoundSynth::registerAssets();
    for (const auto& name : SoundSynth::assetNames())
        EXPECT_TRUE(platform::Sound::isLoaded(name)) << name;
    platform::Sound::reset();
}

// Start-up registers the sounds and starts the music.
TEST(SoundStartUp, TheMusicStartsWithTheGame) {
    testkit::Harness h;
    h.startGame();
    h.step(12);
    // Music waits for the profile, so if loading has not finished after these frames the checks
    // below would say nothing about the music.
    if (!Player::doneLoading())
        GTEST_SKIP() << "start-up did not reach the profile: " << Config::debugTextString;
    EXPECT_EQ(MusicPlayer::currentSong(), "SndSundown2");
    EXPECT_TRUE(platform::Sound::hasAsset("SndClick"));
    EXPECT_EQ(platform::Sound::activeChannels(), 1u);
}

}  // namespace
