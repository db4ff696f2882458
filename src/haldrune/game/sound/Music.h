#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/sound.h"

namespace haldrune {

// Plays one embedded sound asset, and pauses and resumes it at the same
// position. Made and held as a shared object: its completion handler only
// reaches it while it lives.
class Music : public std::enable_shared_from_this<Music> {
public:
    explicit Music(std::string filename);

    const std::string& filename() const { return filename_; }
    std::string toString() const { return filename_; }

    // Plays from stopPosition. False (logged) when it could not start.
    bool play(bool loop = false, std::function<void()> doneFunc = nullptr);
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Stops and remembers where: the next play goes on from there.
    void stop();
    // The next play starts from the beginning.
    void reset() { stopPosition_ = 0; }

    // From play until the end or stop; a paused player is still playing.
    bool playing() const;
    bool doneLoading() const;
    bool isSecondsFromEnd(double seconds) const;
    void setVolume(double volume);
    double stopPosition() const { return stopPosition_; }
    // Whether an asset of that name was found.
    bool hasSound() const { return hasSound_; }

private:
    void completed();

    std::string filename_;
    bool paused_ = false;
    bool hasSound_ = false;
    platform::SoundChannelPtr channel_;
    double stopPosition_ = 0;
    bool looping_ = false;
    std::function<void()> doneFunc_;
};

using MusicPtr = std::shared_ptr<Music>;

}  // namespace haldrune
