/*
 * Puts the changeable settings of the static configuration back to their defaults and builds the
 * address for error reports from a host and a fixed path. The reset function is handed to the
 * platform's registry while the program's statics are initialised, so nothing here has to be
 * called at start-up.
 */
#include "haldrune/Config.h"

#include "platform/display/container.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

std::string Config::ERROR_REPORT_URL() {
    // Without a host the result is empty rather than a bare scheme and path, so a caller can tell
    // from it that no reporting is configured.
    if (ERROR_REPORT_HOST.empty()) return "";
    return "https://" + ERROR_REPORT_HOST + ERROR_REPORT_PATH;
}

void Config::reset() {
    haldruneBase.reset();
    stageSize = {0, 0, DESIGN_WIDTH, DESIGN_HEIGHT};
    stageScale = 1;
    guiOffset = {0, 0};
    mapScale = 1;
    isPhoneDimensions = false;
    scaleBitmaps = true;
    LIGHT_BITMAPS = false;
    LIGHT_ANIMATIONS = false;
    BUILD = BUILD_IOS;
    CLEAR_INPUT_TEXT = false;
    ERROR_REPORT_HOST.clear();
    REVIEW_LINK_ANDROID.clear();
    // The site must be set before the page addresses, because each of them is built from its value
    // at that moment.
    PROJECT_SITE = "https://haldrune.example.org";
    URL_NEXT_GAME = PROJECT_SITE + "/next-game";
    URL_ART = PROJECT_SITE + "/credits/art";
    URL_ALBUM = PROJECT_SITE + "/credits/music";
    URL_DESIGN = PROJECT_SITE + "/credits/design";
    URL_CODE = PROJECT_SITE + "/credits/code";
    URL_ARTICLE = PROJECT_SITE + "/about";
    DEBUG_CODE_ON = "wakeconsole";
    DEBUG_CODE_OFF = "quietconsole";
    DEBUG_CODE_SHOW_LOG = "peek pad";
    DEBUG_CODE_HIDE_LOG = "fold pad";
    debugTextString.clear();
    debugTextField.reset();
    DEBUG_MODE = DISABLE_LOADERS = DISABLE_FOGOFWAR = CRAZY_EASY = DISABLE_DAILY_EVENTS = false;
    ALL_FORTIFIED = CONSTANT_ATTACKS = NOBODY_DIES = DISABLE_ZOMBIE_ATTACKS = EVERYBODY_DIES = false;
    OVERRIDE_DEVICE.reset();
    LOG_TO_COOKIES = AUTOSEND_ERROR_REPORTS = SHOW_FRAMERATE = DISABLE_EXTENSIONS = false;
    DISABLE_MUSIC_AND_SOUND = SHOW_SQUARE_INFO = DISABLE_RESULTS = NONRANDOM_SEED = false;
    DISABLE_ZOMBIE_SPAWNMOVE = DISABLE_SAVING = DISABLE_START_GAME = DISABLE_TUTORIAL = false;
    SHOW_LOG = HIDE_MAP_EXTRAS = HIDE_MAP = DISABLE_AUTOSAVE_ON_EXIT = false;
    DISABLE_ANALYTICS_LOGGING = true;
}

namespace {
const platform::ResetRegistrar registered("Config", &Config::reset);
}  // namespace

}  // namespace haldrune
