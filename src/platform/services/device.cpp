/*
 * Keeps what is known of the machine in one process-wide record that setters overwrite and getters
 * copy from, so a getter gives the last value set, or the default until then. Only the system text
 * is worked out on demand, when no override is set. A reset assigns a fresh record, dropping
 * override and reported figures together.
 */
#include "platform/services/device.h"

#include <sys/utsname.h>

#include "platform/services/reset_registry.h"

namespace platform {

namespace {

struct State {
    std::optional<std::string> osText;
    double dpi = Device::kDefaultDpi;
    int width = Device::kDefaultScreenWidth;
    int height = Device::kDefaultScreenHeight;
    std::string capabilities = "headless";
    bool keepAwake = false;
};

State& state() {
    static State st;
    return st;
}

}  // namespace

void Device::reset() {
    state() = State{};
}

namespace {
const ResetRegistrar registered("Device", &Device::reset, ResetOrder::Services, ResetScope::Test);
}  // namespace

std::string Device::osText() {
    if (state().osText) return *state().osText;
    utsname u{};
    // The release field is filled in only when uname succeeds, so a failure gives the bare system
    // name.
    if (::uname(&u) != 0) return "Linux";
    return std::string("Linux ") + u.release;
}

void Device::setOsText(std::optional<std::string> text) {
    state().osText = std::move(text);
}

double Device::dpi() {
    return state().dpi;
}
void Device::setDpi(double dpi) {
    state().dpi = dpi;
}
int Device::screenWidth() {
    return state().width;
}
int Device::screenHeight() {
    return state().height;
}

void Device::setScreenSize(int width, int height) {
    state().width = width;
    state().height = height;
}

std::string Device::capabilityText() {
    return state().capabilities;
}
void Device::setCapabilityText(std::string text) {
    state().capabilities = std::move(text);
}

void Device::setKeepAwake(bool on) {
    state().keepAwake = on;
}
bool Device::keepAwake() {
    return state().keepAwake;
}

}  // namespace platform
