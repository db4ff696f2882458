#pragma once

#include "platform/display/container.h"

namespace haldrune {

// The program's root display container: every display layer hangs below it,
// and its frame events drive the deferred calls. Its start-up runs the common
// start-up sequence.
class HaldruneBase : public platform::Container {
public:
    // Begins start-up at once when the root is on the stage, else at its
    // first frame event.
    void start();
    virtual void init();

protected:
    void startInit();
    void finishInit();
    void showFailure(const std::string& error);

private:
    platform::ListenerId waiting_ = 0;
};

}  // namespace haldrune
