#pragma once

#include <memory>
#include <string>

#include "platform/display/container.h"

namespace haldrune {

// A screen drawn in an art file of its own: a fresh instance of its class,
// named and placed as the interface art's slot for the screen. The slot
// itself when the class is not in the library (or when there is no slot).
std::shared_ptr<platform::Container> screenArt(const std::shared_ptr<platform::Container>& slot,
                                               const std::string& artClass);

}  // namespace haldrune
