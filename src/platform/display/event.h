#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class DisplayObject;

enum class EventType {
    EnterFrame,
    AddedToStage,
    RemovedFromStage,
    MouseDown,
    MouseUp,
    MouseMove,
    Click,
    DoubleClick,
    RollOver,
    RollOut,
    MouseWheel,
    KeyDown,
    KeyUp,
    TextInput,  // text typed into an input field, before it is applied
    Change,     // an input field's text changed
    Resize,     // the stage changed size
};

const char* eventTypeName(EventType t);
// Events that travel from the target up to the stage after the target.
bool eventBubbles(EventType t);

enum class EventPhase { Capturing = 1, AtTarget = 2, Bubbling = 3 };

struct Event {
    EventType type = EventType::EnterFrame;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    EventPhase phase = EventPhase::AtTarget;
    double stageX = 0, stageY = 0;  // pointer position in stage (device pixel) coordinates
    double localX = 0, localY = 0;  // the same in currentTarget's coordinates
    int delta = 0;                  // wheel steps, positive away from the user
    uint32_t keyCode = 0;
    uint32_t charCode = 0;
    bool shiftKey = false, ctrlKey = false, altKey = false;
    bool buttonDown = false;
    std::string text;  // TextInput: the text about to be inserted

    bool propagationStopped = false;
    bool defaultPrevented = false;
    void stopPropagation() { propagationStopped = true; }
    void preventDefault() { defaultPrevented = true; }
};

using Listener = std::function<void(Event&)>;
using ListenerId = uint64_t;

// Key codes delivered in keyCode. Letters are their upper-case ASCII codes,
// digits their ASCII codes.
namespace Key {
inline constexpr uint32_t BACKSPACE = 8;
inline constexpr uint32_t TAB = 9;
inline constexpr uint32_t ENTER = 13;
inline constexpr uint32_t SHIFT = 16;
inline constexpr uint32_t CONTROL = 17;
inline constexpr uint32_t ESCAPE = 27;
inline constexpr uint32_t SPACE = 32;
inline constexpr uint32_t PAGE_UP = 33;
inline constexpr uint32_t PAGE_DOWN = 34;
inline constexpr uint32_t END = 35;
inline constexpr uint32_t HOME = 36;
inline constexpr uint32_t LEFT = 37;
inline constexpr uint32_t UP = 38;
inline constexpr uint32_t RIGHT = 39;
inline constexpr uint32_t DOWN = 40;
inline constexpr uint32_t DELETE = 46;
inline constexpr uint32_t F1 = 112;
inline constexpr uint32_t BACK = 0x01000016;  // the device's back key
inline constexpr uint32_t MENU = 0x01000012;  // the device's menu key
uint32_t fromName(const std::string& name);   // "ENTER", "A", "MENU"...; 0 if unknown
std::string toName(uint32_t code);
}  // namespace Key

}  // namespace platform
