/*
 * Keeps a single log field and puts it on, or takes it off, the program's root. show() makes the
 * field on first use, names it in Config as the current log field and fills it with the text so
 * far; hide() undoes this but keeps the field for the next showing. reset() drops the field itself
 * and is also registered with the platform's reset registry.
 */
#include "haldrune/gui/main/LogOverlay.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "platform/display/container.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using namespace platform;

namespace {

// Returned by reference, so that show() can fill the pointer and reset() can clear it.
std::shared_ptr<TextField>& overlay() {
    static std::shared_ptr<TextField> field;
    return field;
}

}  // namespace

std::shared_ptr<TextField> LogOverlay::field() {
    return overlay();
}

std::shared_ptr<TextField> LogOverlay::makeLogField(const std::string& name, double height) {
    auto f = std::make_shared<TextField>();
    f->setName(name);
    f->setPosition(10, 10);
    f->setBoxSize(900, height);
    TextFormat format;
    format.size = 18;
    format.color = 0x000000;
    f->setDefaultTextFormat(format);
    f->setMultiline(true);
    f->setWordWrap(true);
    f->setBackground(true);
    f->setBackgroundColor(0xFFFFFF);
    f->setText(Config::debugTextString);
    return f;
}

bool LogOverlay::showing() {
    return overlay() && overlay()->parent();
}

void LogOverlay::show() {
    auto& f = overlay();
    if (!f) {
        f = makeLogField("debugTextField", 700);
        f->setMouseEnabled(true);
        f->setDoubleClickEnabled(true);
        f->addEventListener(EventType::DoubleClick, [](Event&) { hide(); });
    }
    Utils::log("Showing log");
    Config::debugTextField = f;
    // A field kept from an earlier showing still holds the text of that time, so it is filled
    // again.
    f->setText(Config::debugTextString);
    if (Config::haldruneBase) Config::haldruneBase->addChild(f);
}

void LogOverlay::hide() {
    Utils::log("Hiding log");
    auto& f = overlay();
    if (!f) return;
    // Cleared only while it still points at this field, so that another log field set there
    // meanwhile stays in use.
    if (Config::debugTextField.lock() == f) Config::debugTextField.reset();
    f->removeFromParent();
}

void LogOverlay::reset() {
    if (overlay()) overlay()->removeFromParent();
    overlay().reset();
}

namespace {
// With the screens' roots: the overlay is a display object of the runtime.
const platform::ResetRegistrar registered("LogOverlay", &LogOverlay::reset, platform::ResetOrder::Roots);
}  // namespace

}  // namespace haldrune
