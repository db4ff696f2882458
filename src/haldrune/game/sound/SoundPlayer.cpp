/*
 * Keeps a map with one player per effect, filled on the first sound that passes the setting and
 * config checks. A name is looked up there, and its player is rewound and started unless it is
 * still sounding. A name outside the map is logged and nothing plays.
 */
#include "haldrune/game/sound/SoundPlayer.h"

#include <map>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/sound/Music.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
std::map<std::string, MusicPtr>& players() {
    static std::map<std::string, MusicPtr> p;
    return p;
}
}  // namespace

void SoundPlayer::playClick() {
    playSound(SOUND_CLICK);
}

void SoundPlayer::playGrowl() {
    playSound(SOUND_GROWL);
}

void SoundPlayer::playSound(const std::string& name) {
    if (!Player::sound()) return;
    if (Config::DISABLE_MUSIC_AND_SOUND) {
        Utils::log("Sound disabled in config.");
        return;
    }
    auto& p = players();
    if (p.empty())
        for (const auto& file : SOUND_FILES)
            p[file] = std::make_shared<Music>(file);
    auto it = p.find(name);
    if (it == p.end()) {
        Utils::logError("Couldn't find preloaded sound: " + name);
        return;
    }
    if (it->second->playing()) return;
    // Play goes on from the saved position, so the rewind makes the effect start at its beginning.
    it->second->reset();
    it->second->play();
}

void SoundPlayer::reset() {
    for (auto& [name, player] : players())
        player->stop();
    players().clear();
}

namespace {
const platform::ResetRegistrar registered("SoundPlayer", &SoundPlayer::reset);
}  // namespace

}  // namespace haldrune
