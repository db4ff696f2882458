#pragma once

#include "haldrune/HaldruneBase.h"
#include "platform/services/runtime.h"

namespace haldrune {

// The desktop entry class. It plays the part of the phone build's entry: it
// marks the build as Android, names the device as a desktop (so it gets the
// full graphics), shows a splash picture and starts the common start-up five
// whole frames later.
class Main : public HaldruneBase {
public:
    // Loads the art, routes the runtime's guarded failures into the log,
    // puts a new root on the stage and starts it.
    // `artDir` is the folder of the art files (the game's data folder's art/).
    static std::shared_ptr<Main> launch(platform::Runtime& runtime, const std::string& artDir);
    void init() override;

    // The frame hook the launch added for the sound, removed with the root.
    platform::Runtime::HookId soundHook = 0;

private:
    void initFrame2();
    platform::DisplayObjectPtr splash_;
};

}  // namespace haldrune
