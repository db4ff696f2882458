#pragma once

#include <memory>

namespace haldrune {

// The roster of the game in progress.
class QuenloManager {};

}  // namespace haldrune
