#pragma once

#include "haldrune/HaldruneBase.h"

namespace haldrune {

// The desktop entry class. It plays the part of the phone build's entry: it
// marks the build as Android, shows a splash picture and starts the common
// start-up five whole frames later.
class Main : public HaldruneBase {
  public:
    void init() override;

  private:
    void initFrame2();
    platform::DisplayObjectPtr splash_;
};

}  // namespace haldrune
