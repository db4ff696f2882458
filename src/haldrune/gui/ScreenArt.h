#pragma once

#include <memory>
#include <string>

#include "platform/display/container.h"

namespace haldrune {

// A screen drawn in an art file of its own: a fresh instance of its class,
// named and placed as the interface art's empty slot for the screen. The
// slot itself when it holds art of its own or the class is not in the
// library.
std::shared_ptr<platform::Container> screenArt(const std::shared_ptr<platform::Container>& slot,
                                               const std::string& artClass);

}  // namespace haldrune
