#include "haldrune/game/sound/SoundPlayer.h"

namespace haldrune {

void SoundPlayer::playClick() {}
void SoundPlayer::reset() {}

}  // namespace haldrune
