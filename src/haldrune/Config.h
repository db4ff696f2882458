#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/geom.h"

namespace platform {
class Container;
class TextField;
}  // namespace platform

namespace haldrune {

// The static configuration: the build kind and version, the values start-up
// computes for the screen, the program's root, the in-memory log and the test
// switches (all off in a release but DISABLE_ANALYTICS_LOGGING).
class Config {
public:
    static inline const std::string BUILD_IOS = "iOS";
    static inline const std::string BUILD_PLAYBOOK = "PlayBook";
    static inline const std::string BUILD_ANDROID = "Android";
    static inline const std::string VERSION = "3.11";
    static inline const std::string DEFAULT_STAGE_QUALITY = "low";
    static inline const std::string ERROR_REPORT_PATH = "/games/haldrune/errors/report_error.php";

    static constexpr double DESIGN_WIDTH = 1024;
    static constexpr double DESIGN_HEIGHT = 600;

    // The program's root, parent of every display layer and source of the
    // frame events of deferred calls.
    static inline std::shared_ptr<platform::Container> haldruneBase;

    // A failed stage fitting leaves the design's own size in place.
    static inline platform::Rect stageSize{0, 0, DESIGN_WIDTH, DESIGN_HEIGHT};
    static inline double stageScale = 1;
    static inline platform::Point guiOffset{0, 0};
    static inline double mapScale = 1;
    static inline bool isPhoneDimensions = false;
    static inline bool scaleBitmaps = true;
    static inline bool LIGHT_BITMAPS = false;
    static inline bool LIGHT_ANIMATIONS = false;
    static inline std::string BUILD = BUILD_IOS;
    static inline bool CLEAR_INPUT_TEXT = false;
    // Where error reports go: a setting whose host is empty by default, so
    // that nothing is sent until one is configured.
    static inline std::string ERROR_REPORT_HOST;
    static std::string ERROR_REPORT_URL();
    static inline std::string REVIEW_LINK_ANDROID;

    // The pages the title screens link to: settings, all on the project's own site.
    static inline std::string PROJECT_SITE = "https://haldrune.example.org";
    static inline std::string URL_NEXT_GAME = PROJECT_SITE + "/next-game";
    static inline std::string URL_ART = PROJECT_SITE + "/credits/art";
    static inline std::string URL_ALBUM = PROJECT_SITE + "/credits/music";
    static inline std::string URL_DESIGN = PROJECT_SITE + "/credits/design";
    static inline std::string URL_CODE = PROJECT_SITE + "/credits/code";
    static inline std::string URL_ARTICLE = PROJECT_SITE + "/about";

    // The hidden codes of the leader's name field (lower-case letters and spaces).
    static inline std::string DEBUG_CODE_ON = "wakeconsole";
    static inline std::string DEBUG_CODE_OFF = "quietconsole";
    static inline std::string DEBUG_CODE_SHOW_LOG = "peek pad";
    static inline std::string DEBUG_CODE_HIDE_LOG = "fold pad";

    static inline std::string debugTextString;
    static inline std::weak_ptr<platform::TextField> debugTextField;

    // Switches.
    static inline bool DEBUG_MODE = false;
    static inline bool DISABLE_LOADERS = false;
    static inline bool DISABLE_FOGOFWAR = false;
    static inline bool CRAZY_EASY = false;
    static inline bool DISABLE_DAILY_EVENTS = false;
    static inline bool ALL_FORTIFIED = false;
    static inline bool CONSTANT_ATTACKS = false;
    static inline std::optional<std::string> OVERRIDE_DEVICE;
    static inline bool NOBODY_DIES = false;
    static inline bool DISABLE_ZOMBIE_ATTACKS = false;
    static inline bool EVERYBODY_DIES = false;
    static inline bool LOG_TO_COOKIES = false;
    static inline bool AUTOSEND_ERROR_REPORTS = false;
    static inline bool SHOW_FRAMERATE = false;
    static inline bool DISABLE_EXTENSIONS = false;
    static inline bool DISABLE_MUSIC_AND_SOUND = false;
    static inline bool SHOW_SQUARE_INFO = false;
    static inline bool DISABLE_RESULTS = false;
    static inline bool NONRANDOM_SEED = false;
    static inline bool DISABLE_ZOMBIE_SPAWNMOVE = false;
    static inline bool DISABLE_SAVING = false;
    static inline bool DISABLE_START_GAME = false;
    static inline bool DISABLE_TUTORIAL = false;
    static inline bool SHOW_LOG = false;
    static inline bool HIDE_MAP_EXTRAS = false;
    static inline bool HIDE_MAP = false;
    static inline bool DISABLE_AUTOSAVE_ON_EXIT = false;
    static inline bool DISABLE_ANALYTICS_LOGGING = true;

    // Every value back to its release default (tests).
    static void reset();
};

}  // namespace haldrune
