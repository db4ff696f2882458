/*
 * Drives the Sound service with a backend whose clock is the fixture's now_, so playback time
 * passes when a test changes that number and not by waiting. Sound::play starts a voice on the
 * backend and returns a channel handle; once the clock has passed the end, the next Sound::poll
 * runs the callback, which usually appends a tag to done_. Sound keeps its backend and assets in
 * static state, so SetUp and TearDown both reset it, and a backend and assets have to be in place
 * before a test plays something.
 */
#include "platform/services/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/dispatch.h"
#include "platform/services/null_audio.h"

namespace platform {
namespace {

// A mono asset of `ms` milliseconds at 1 kHz: one sample per millisecond.
SoundAsset monoMs(int ms) {
    return SoundAsset{1000, 1, std::vector<int16_t>(static_cast<size_t>(ms), 100)};
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sound::reset();
        // The clock reads now_ through this, so it is usable only while the fixture lives, and a
        // change of now_ shows in the backend at once.
        backend_ = std::make_shared<NullAudioBackend>([this] { return now_; });
        Sound::setBackend(backend_);
        Sound::registerAsset("SndClick", monoMs(1000));
        Sound::registerAsset("SndGrowl", monoMs(500));
    }
    void TearDown() override {
        Sound::reset();
        setErrorHook(nullptr);
    }
    // Moves the clock and delivers what finished, as a frame would.
    void at(int64_t ms) {
        // The clock has to move before the poll: endings are judged by the new time, and a
        // callback that plays another sound starts it at that time.
        now_ = ms;
        Sound::poll();
    }
    std::function<void()> record(std::string tag) {
        return [this, tag] { done_.push_back(tag); };
    }

    int64_t now_ = 0;
    std::shared_ptr<NullAudioBackend> backend_;
    std::vector<std::string> done_;
};

TEST_F(SoundTest, AssetsAreFoundByName) {
    // 8000 * 2 * 3 = 48000 samples over two channels are 24000 frames, which at 8000 Hz last 3000
    // ms.
    Sound::registerAsset("Stereo", SoundAsset{8000, 2, std::vector<int16_t>(8000 * 2 * 3, 0)});
    Sound::registerAsset("Silent", SoundAsset{44100, 1, {}});
    EXPECT_TRUE(Sound::hasAsset("SndClick"));
    EXPECT_TRUE(Sound::isLoaded("SndClick"));
    EXPECT_DOUBLE_EQ(Sound::lengthMs("SndClick"), 1000);
    EXPECT_DOUBLE_EQ(Sound::lengthMs("Stereo"), 3000) << "frames, not samples";
    EXPECT_TRUE(Sound::hasAsset("Silent"));
    EXPECT_FALSE(Sound::isLoaded("Silent")) << "no data, never loaded";
    EXPECT_FALSE(Sound::hasAsset("SndMissing"));
    EXPECT_FALSE(Sound::isLoaded("SndMissing"));
    EXPECT_EQ(Sound::lengthMs("SndMissing"), 0);
    EXPECT_EQ(Sound::play("SndMissing"), nullptr);
    EXPECT_TRUE(backend_->started().empty());

    // Each entry breaks one rule: a sample rate of zero, no channels, and three samples that do
    // not divide into stereo frames.
    const SoundAsset bad[] = {{0, 1, {1}}, {44100, 0, {1}}, {44100, 2, {1, 2, 3}}};
    for (const auto& asset : bad)
        EXPECT_THROW(Sound::registerAsset("Bad", asset), std::invalid_argument);
    // A rejected asset must leave no entry behind under its name.
    EXPECT_FALSE(Sound::hasAsset("Bad"));
}

TEST_F(SoundTest, PlaysToTheEndAndCompletesOnce) {
    // Starting at 40 instead of 0 shows that the end counts from the moment of play: 40 + 1000 =
    // 1040, with position 999 one millisecond earlier.
    now_ = 40;
    auto ch = Sound::play("SndClick", 0, record("click"));
    ASSERT_TRUE(ch);
    ASSERT_EQ(backend_->started().size(), 1u);
    EXPECT_EQ(backend_->started()[0].name, "SndClick");
    EXPECT_EQ(backend_->started()[0].atMs, 40);
    at(1039);
    EXPECT_TRUE(done_.empty());
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 999);
    at(1040);
    EXPECT_EQ(done_, (std::vector<std::string>{"click"}));
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 1000);
    at(5000);
    // After a natural end, stop and resume must neither run the callback again nor restart the
    // voice, so done_ still holds one tag at 6000.
    ch->stop();
    ch->resume();
    at(6000);
    EXPECT_EQ(done_.size(), 1u);
    EXPECT_EQ(Sound::activeChannels(), 0u);
}

TEST_F(SoundTest, PauseHoldsThePositionUntilResumed) {
    auto ch = Sound::play("SndClick", 0, record("click"));
    at(300);
    ch->pause();
    EXPECT_TRUE(ch->isPaused());
    EXPECT_TRUE(ch->isPlaying());
    at(5000);
    EXPECT_DOUBLE_EQ(ch->positionMs(), 300);
    EXPECT_TRUE(done_.empty());
    ch->pause();  // twice changes nothing
    ch->resume();
    // 300 ms were heard before the pause and 700 remain. Resumed at 5000, the sound ends at 5700,
    // and at 5699 it stands at 300 + 699 = 999.
    at(5699);
    EXPECT_DOUBLE_EQ(ch->positionMs(), 999);
    EXPECT_TRUE(done_.empty());
    at(5700);
    EXPECT_EQ(done_.size(), 1u);
}

TEST_F(SoundTest, StoppedChannelsNeverComplete) {
    auto ch = Sound::play("SndClick", 0, record("click"));
    auto paused = Sound::play("SndGrowl", 0, record("growl"));
    at(250);
    // One channel is paused before it is stopped, so stop is tried on a running and on a paused
    // voice.
    paused->pause();
    ch->stop();
    paused->stop();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 250) << "where it stopped";
    EXPECT_EQ(Sound::activeChannels(), 0u);
    EXPECT_EQ(backend_->liveVoices(), 0u);
    // Stopping is final: resume does not revive the channel, and its position stays at 250 however
    // far the clock runs.
    ch->resume();
    at(10000);
    EXPECT_TRUE(done_.empty());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 250);
}

TEST_F(SoundTest, StartingLaterEndsSooner) {
    struct Case {
        double startMs;
        double clampedTo;
        int64_t endsAt;  // clock time of completion, started at 0
    };
    // A start of 400 leaves 600 ms to play. Negative and NaN starts count as 0, and a start beyond
    // the end is cut to the length, so 2500 becomes 1000.
    const Case cases[] = {
        {400, 400, 600}, {0, 0, 1000}, {-50, 0, 1000}, {std::numeric_limits<double>::quiet_NaN(), 0, 1000},
        {1000, 1000, 0},  // at the end: completes at the next frame
        {2500, 1000, 0},
    };
    for (const auto& c : cases) {
        // The reset also drops assets, so backend and sound are set up again for each case. The
        // same backend object serves all cases, which is why the latest start is read with back().
        Sound::reset();
        Sound::setBackend(backend_);
        Sound::registerAsset("SndClick", monoMs(1000));
        done_.clear();
        now_ = 0;
        auto ch = Sound::play("SndClick", c.startMs, record("end"));
        ASSERT_TRUE(ch);
        EXPECT_DOUBLE_EQ(ch->positionMs(), c.clampedTo) << c.startMs;
        EXPECT_DOUBLE_EQ(backend_->started().back().startMs, c.clampedTo);
        // When the end falls at 0 there is no earlier moment to test; the completion is due at a
        // poll with the clock unmoved.
        if (c.endsAt > 0) {
            at(c.endsAt - 1);
            EXPECT_TRUE(done_.empty()) << c.startMs;
        }
        at(c.endsAt);
        EXPECT_EQ(done_.size(), 1u) << c.startMs;
    }
}

TEST_F(SoundTest, CompletionsComeInTheOrderTheSoundsEnded) {
    Sound::play("SndClick", 0, record("click"));  // ends at 1000
    now_ = 200;
    Sound::play("SndGrowl", 0, record("growl"));         // ends at 700
    Sound::play("SndGrowl", 100, record("late growl"));  // ends at 600
    // One poll passes all three ends, so the order has to come from the end times 600, 700 and
    // 1000; the order of play would put click first.
    at(2000);
    EXPECT_EQ(done_, (std::vector<std::string>{"late growl", "growl", "click"}));
}

TEST_F(SoundTest, CompletionMayChainAndAThrowIsContained) {
    std::vector<std::string> errors;
    setErrorHook([&](const std::string&, const std::string& what) { errors.push_back(what); });
    SoundChannelPtr next;
    Sound::play("SndGrowl", 0, [&] {
        done_.push_back("track1");
        // This starts a sound from inside the poll that is delivering completions. It begins at
        // 500, so its own end is due at 1500 and not in the same poll.
        next = Sound::play("SndClick", 0, record("track2"));
    });
    Sound::play("SndGrowl", 0, [] { throw std::runtime_error("done handler broke"); });
    // The handle is dropped at once; the sound still plays and completes.
    Sound::play("SndGrowl", 0, record("dropped"));
    at(500);
    // All three growls end at 500 and complete in the order they were played. The throw in the
    // second reaches the error hook and does not keep the third from completing.
    EXPECT_EQ(done_, (std::vector<std::string>{"track1", "dropped"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"done handler broke"}));
    ASSERT_TRUE(next);
    EXPECT_EQ(backend_->started().back().atMs, 500);
    at(1500);
    EXPECT_EQ(done_.back(), "track2");
}

TEST_F(SoundTest, VolumeIsClamped) {
    auto ch = Sound::play("SndClick");
    const std::pair<double, double> cases[] = {
        {0.5, 0.5}, {-1, 0}, {3, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1, 1}};
    for (auto [given, kept] : cases) {
        ch->setVolume(given);
        EXPECT_EQ(ch->volume(), kept) << given;
    }
}

TEST_F(SoundTest, ChangingTheBackendStopsWhatPlayedWithoutCompletion) {
    auto ch = Sound::play("SndClick", 0, record("click"));
    at(100);
    auto other = std::make_shared<NullAudioBackend>([this] { return now_; });
    // Switching ends the old backend's voice and discards its callback, so nothing completes at
    // 5000. The click is not carried over: the new backend counts one start, the growl.
    Sound::setBackend(other);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_EQ(backend_->liveVoices(), 0u);
    at(5000);
    EXPECT_TRUE(done_.empty());
    ASSERT_TRUE(Sound::play("SndGrowl"));
    EXPECT_EQ(other->started().size(), 1u);
}

}  // namespace
}  // namespace platform
