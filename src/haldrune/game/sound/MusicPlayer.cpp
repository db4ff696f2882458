#include "haldrune/game/sound/MusicPlayer.h"

#include <memory>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/sound/Music.h"
#include "platform/services/reset_registry.h"
#include "platform/services/sound.h"

namespace haldrune {

namespace {

struct State {
    MusicPtr current;
    int currentIndex = 0;
    std::vector<std::string> playlist;
    // Tracks in a row that could not play; a whole playlist of them ends the chain.
    size_t failuresInRow = 0;
    // Bumped whenever the chain is stopped or started again, so that a
    // retry asked for earlier does nothing.
    uint64_t chain = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool MusicPlayer::musicEnabled() {
    if (Config::DISABLE_MUSIC_AND_SOUND) {
        Utils::log("Music disabled in config.");
        return false;
    }
    return Player::doneLoading() && Player::music();
}

void MusicPlayer::startMusic() {
    if (!musicEnabled()) return;
    auto& st = state();
    if (st.current && st.current->playing()) return;
    if (st.current) st.current->stop();
    st.playlist = MUSIC_FILES;
    if (!Player::firstPlay()) Utils::randomizeVector(st.playlist);
    st.failuresInRow = 0;
    ++st.chain;
    nextSong();
}

void MusicPlayer::nextSong() {
    if (!musicEnabled()) return;
    auto& st = state();
    if (st.playlist.empty()) return;
    if (st.current) st.current->stop();
    st.currentIndex = (st.currentIndex + 1) % static_cast<int>(st.playlist.size());
    const std::string& name = st.playlist[static_cast<size_t>(st.currentIndex)];
    st.current = std::make_shared<Music>(name);
    const uint64_t chain = st.chain;
    // A track that cannot start, or that would end at once, must not make
    // the chain spin: the next one is tried a frame later, and a whole
    // playlist of failures ends it.
    bool started = false;
    if (platform::Sound::lengthMs(name) > 0) {
        started = st.current->play(false, [chain] {
            if (state().chain == chain) nextSong();
        });
    } else if (st.current->hasSound()) {
        Utils::log("Couldn't play music or sound.");
    }
    if (started) {
        st.failuresInRow = 0;
        return;
    }
    st.current->stop();
    if (++st.failuresInRow >= st.playlist.size()) {
        Utils::logError("Couldn't play any of the music tracks; the music stops.");
        st.current.reset();
        return;
    }
    Utils::onNextFrame([chain] {
        if (state().chain == chain) nextSong();
    });
}

void MusicPlayer::stopMusic() {
    auto& st = state();
    ++st.chain;
    if (st.current) st.current->stop();
    st.current.reset();
}

void MusicPlayer::setPaused(bool paused) {
    if (state().current) state().current->setPaused(paused);
}

std::string MusicPlayer::currentSong() {
    return state().current ? state().current->filename() : "none";
}

int MusicPlayer::currentIndex() {
    return state().currentIndex;
}

const std::vector<std::string>& MusicPlayer::playlist() {
    return state().playlist;
}

void MusicPlayer::reset() {
    if (state().current) state().current->stop();
    state() = State{};
}

namespace {
const platform::ResetRegistrar registered("MusicPlayer", &MusicPlayer::reset);
}  // namespace

}  // namespace haldrune
