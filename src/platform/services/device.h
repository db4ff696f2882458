#pragma once

// What the game may know of the machine it runs on. The shell fills in the
// screen figures and the capability text when it opens the window; headless,
// the defaults below stand.

#include <optional>
#include <string>

namespace platform {

class Device {
public:
    static constexpr int kDefaultScreenWidth = 1024;
    static constexpr int kDefaultScreenHeight = 600;
    static constexpr double kDefaultDpi = 96;

    // Default figures, no overrides, keep-awake off.
    static void reset();

    // "Linux " followed by the kernel release, e.g. "Linux 6.1.0-18-amd64",
    // unless a test set another text.
    static std::string osText();
    static void setOsText(std::optional<std::string> text);

    // The screen's dots per inch and full-screen size in pixels, as the shell
    // reported them.
    static double dpi();
    static void setDpi(double dpi);
    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);

    // A line describing the runtime for bug reports (libraries and drivers;
    // nothing that identifies the user).
    static std::string capabilityText();
    static void setCapabilityText(std::string text);

    // Whether the screen should stay on; the shell applies it.
    static void setKeepAwake(bool on);
    static bool keepAwake();
};

}  // namespace platform
