#pragma once

#include <memory>
#include <string>

namespace platform {
class TextField;
}

namespace haldrune {

// The log shown over everything on the program's root, switched by the
// new-game screen's hidden codes. It belongs to no screen: it stays while
// screens come and go, and the log keeps it current while it shows.
class LogOverlay {
public:
    static void show();
    static void hide();
    static bool showing();
    static std::shared_ptr<platform::TextField> field();
    // A plain field of the whole log, black on white, at the top left.
    static std::shared_ptr<platform::TextField> makeLogField(const std::string& name, double height);

    // Forgets the overlay (tests).
    static void reset();
};

}  // namespace haldrune
