#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/runtime.h"

namespace haldrune {
class Main;
}

namespace testkit {

// Runs the program headless: one runtime with its stage at a chosen device
// size, stepped and clocked by the caller. Objects are found by a path of
// child names from the stage, separated by '.'.
// Puts every static of the game and the platform back to its first state
// (the reset registry's Game scope; a Harness also runs its Test scope when
// it starts and ends). With freshStore the local stores move to a new empty
// folder; without it they keep what the game saved, as across two runs of
// the program.
void resetGameState(bool freshStore = true);

class Harness {
public:
    struct Options {
        int width = 1024;
        int height = 600;
        double dpi = 96;
    };
    Harness();
    explicit Harness(const Options& options);
    ~Harness();

    platform::Runtime& runtime() { return *runtime_; }
    platform::Stage& stage() { return *runtime_->stage(); }

    // Starts the game as the desktop program does, with silent sound on the
    // runtime's clock. A second start first takes the running game off the
    // stage and resets it, keeping the saved stores.
    void startGame();
    // Sets the device screen (which the stage fitting reads) and the stage.
    void setScreenSize(int width, int height);

    void step(int frames = 1) { runtime_->step(frames); }
    void advance(int64_t ms) { runtime_->advanceClock(ms); }

    // The object at a path ("" is the stage itself), or nullptr.
    platform::DisplayObjectPtr find(std::string_view path) const;
    // Presses and releases the pointer at the centre of the object's visible
    // bounds. Returns the object that took the click (may be another one when
    // something covers it), or nullptr when the path finds nothing.
    platform::DisplayObjectPtr click(std::string_view path);
    platform::DisplayObjectPtr clickAt(platform::Point stagePoint);
    // Types text into the focused field, as the keyboard would.
    void type(const std::string& text);
    // Presses and releases a key given by name ("ENTER", "MENU", "A").
    bool key(const std::string& name);
    // The text of a text field at a path, or nullopt.
    std::optional<std::string> text(std::string_view path) const;
    // The display tree as indented lines: name, kind, visibility, texts.
    std::string tree(std::string_view path = "") const;
    bool snapshot(const std::string& pngPath) const;

    // The path of names from the stage to an object ("a.b.c").
    static std::string pathOf(const platform::DisplayObject& o);

private:
    std::unique_ptr<platform::Runtime> runtime_;
    std::shared_ptr<haldrune::Main> root_;
};

}  // namespace testkit
