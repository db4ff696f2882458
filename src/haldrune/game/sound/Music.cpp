/*
 * Keeps one sound channel and a start position in milliseconds. Pausing and stopping both save
 * that position and play starts there, so a resume is just another play with the same loop flag
 * and handler. The natural end of a channel leads to completed, which either starts over or calls
 * the handler.
 */
#include "haldrune/game/sound/Music.h"

#include "haldrune/Utils.h"

namespace haldrune {

Music::Music(std::string filename) : filename_(std::move(filename)) {
    try {
        hasSound_ = platform::Sound::hasAsset(filename_);
        if (!hasSound_) Utils::logError("Could not get class for music filename " + filename_);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't get music class", e);
    }
}

bool Music::play(bool loop, std::function<void()> doneFunc) {
    if (channel_) channel_->stop();
    channel_.reset();
    paused_ = false;
    std::weak_ptr<Music> weak = weak_from_this();
    channel_ = platform::Sound::play(filename_, stopPosition_, [weak] {
        if (auto self = weak.lock()) self->completed();
    });
    if (!channel_) {
        Utils::log("Couldn't play music or sound.");
        return false;
    }
    looping_ = loop;
    doneFunc_ = loop ? nullptr : std::move(doneFunc);
    return true;
}

void Music::completed() {
    if (looping_) {
        // A loop resumed at 30 seconds would otherwise start each further round at 30 seconds too.
        stopPosition_ = 0;
        play(true);
        return;
    }
    if (doneFunc_) {
        // Called through a copy, as the handler may play this object again and so replace
        // doneFunc_ while it runs.
        auto done = doneFunc_;
        done();
    }
}

void Music::setPaused(bool paused) {
    if (!channel_ || paused == paused_) return;
    if (paused) {
        paused_ = true;
        stopPosition_ = channel_->positionMs();
        // A stopped channel never completes, so no callback fires while paused.
        channel_->stop();
        return;
    }
    play(looping_, doneFunc_);
}

void Music::stop() {
    if (!channel_) return;
    looping_ = false;
    // A paused player saved its position when it was paused.
    if (!paused_) stopPosition_ = channel_->positionMs();
    channel_->stop();
    channel_.reset();
    paused_ = false;
}

bool Music::playing() const {
    if (!channel_) return false;
    if (paused_) return true;
    return channel_->isPlaying() && channel_->positionMs() < channel_->lengthMs();
}

bool Music::doneLoading() const {
    return platform::Sound::isLoaded(filename_);
}

bool Music::isSecondsFromEnd(double seconds) const {
    if (!channel_) return true;
    // With a 60000 ms sound and 5 seconds this is true from 55000 ms on.
    return channel_->positionMs() >= channel_->lengthMs() - seconds * 1000;
}

void Music::setVolume(double volume) {
    if (channel_) channel_->setVolume(volume);
}

}  // namespace haldrune
