#pragma once

#include <memory>

namespace haldrune {

// A survivor.
class Quenlo {};
using QuenloPtr = std::shared_ptr<Quenlo>;

}  // namespace haldrune
