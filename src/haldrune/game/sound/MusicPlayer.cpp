#include "haldrune/game/sound/MusicPlayer.h"

namespace haldrune {

void MusicPlayer::startMusic() {}
void MusicPlayer::setPaused(bool) {}
void MusicPlayer::reset() {}

}  // namespace haldrune
