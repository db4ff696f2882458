/*
 * Holds the lookup tables behind events and keys. The event functions give each type a printable
 * name, which also labels errors thrown by listeners, and tell dispatch whether to go back up the
 * tree after the target. The key functions turn names into codes and back through one shared map,
 * with letters and digits handled by their ASCII codes.
 */
#include "platform/display/event.h"

#include <cctype>
#include <map>

#include "platform/services/text_util.h"

namespace platform {

const char* eventTypeName(EventType t) {
    switch (t) {
        case EventType::EnterFrame:
            return "enterFrame";
        case EventType::AddedToStage:
            return "addedToStage";
        case EventType::RemovedFromStage:
            return "removedFromStage";
        case EventType::MouseDown:
            return "mouseDown";
        case EventType::MouseUp:
            return "mouseUp";
        case EventType::MouseMove:
            return "mouseMove";
        case EventType::Click:
            return "click";
        case EventType::DoubleClick:
            return "doubleClick";
        case EventType::RollOver:
            return "rollOver";
        case EventType::RollOut:
            return "rollOut";
        case EventType::MouseWheel:
            return "mouseWheel";
        case EventType::KeyDown:
            return "keyDown";
        case EventType::KeyUp:
            return "keyUp";
        case EventType::TextInput:
            return "textInput";
        case EventType::Change:
            return "change";
        case EventType::Resize:
            return "resize";
    }
    return "?";
}

// Types not listed here, such as RollOver and Resize, end at the target, though ancestors can
// still hear them in the capture phase. A new type does not bubble until it is added to the list.
bool eventBubbles(EventType t) {
    switch (t) {
        case EventType::MouseDown:
        case EventType::MouseUp:
        case EventType::MouseMove:
        case EventType::Click:
        case EventType::DoubleClick:
        case EventType::MouseWheel:
        case EventType::KeyDown:
        case EventType::KeyUp:
        case EventType::TextInput:
        case EventType::Change:
            return true;
        default:
            return false;
    }
}

namespace Key {
namespace {
const std::map<std::string, uint32_t>& names() {
    static const std::map<std::string, uint32_t> m = {
        {"BACKSPACE", BACKSPACE},
        {"TAB", TAB},
        {"ENTER", ENTER},
        {"SHIFT", SHIFT},
        {"CONTROL", CONTROL},
        {"ESCAPE", ESCAPE},
        {"SPACE", SPACE},
        {"PAGE_UP", PAGE_UP},
        {"PAGE_DOWN", PAGE_DOWN},
        {"END", END},
        {"HOME", HOME},
        {"LEFT", LEFT},
        {"UP", UP},
        {"RIGHT", RIGHT},
        {"DOWN", DOWN},
        {"DELETE", DELETE},
        {"F1", F1},
        {"BACK", BACK},
        {"MENU", MENU},
    };
    return m;
}
}  // namespace

// Upper-casing first makes names case-insensitive and gives letters their key code: "a" yields 65
// and "f1" yields 112.
uint32_t fromName(const std::string& name) {
    std::string up = toUpper(name);
    auto it = names().find(up);
    if (it != names().end()) return it->second;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    if (up.size() == 1 && (std::isalnum(static_cast<unsigned char>(up[0]))))
        return static_cast<uint8_t>(up[0]);
    return 0;
}

std::string toName(uint32_t code) {
    // Named keys are tried first, then upper-case letters and digits. Code 112 is therefore "F1",
    // not a lower-case p, and 65 is "A". Other codes become decimal text: 200 gives "200", which
    // fromName does not turn back into a code.
    for (auto& [n, c] : names())
        if (c == code) return n;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    return std::to_string(code);
}
}  // namespace Key

}  // namespace platform
