/*
 * Runs the bar across the top of the game: it turns named parts of an art clip into buttons,
 * writes the fort's figures on them and routes taps to the menus, the statistics panels or the end
 * of the day. The constructor wires everything once, and later changes to the captions go through
 * update, which reads the shared Context afresh. The four danger tests are static and read the
 * same Context, so they need no bar. Separately, a frame listener on a debug text field drives a
 * small sampler of memory use and frame rate, switched by initDebugText from the Config flags.
 */
#include "haldrune/gui/TopControls.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/StatsMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/Map.h"
#include "platform/display/text_field.h"
#include "platform/services/runtime.h"

namespace haldrune {

using platform::Container;

namespace {

constexpr int SAMPLE_FRAMES = 20;

// Without a current runtime the clock stands at 0, so two readings may be equal; framesPerSecond
// allows for that.
int64_t clockMillis() {
    auto* rt = platform::Runtime::tryCurrent();
    return rt ? rt->millis() : 0;
}

std::string megabytes(double bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fmb", bytes / (1024.0 * 1024.0));
    return buf;
}

// The whole process: its resident pages.
double processBytes() {
    // The first two numbers in statm are the total size and the resident size, both in pages. Only
    // the second is used, and a failed read gives 0, which the overlay prints as 0.00mb.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * 4096.0;
}

// What the game holds on its heap.
double heapBytes() {
    // mallinfo2 reports in size_t, where the older mallinfo counts in int and wraps on large
    // heaps.
    return static_cast<double>(mallinfo2().uordblks);
}

void toggleMenu(const std::shared_ptr<Menu>& menu) {
    if (menu) menu->toggle();
}

}  // namespace

// Without art the constructor stops here and every button pointer stays null, which is why update
// tests each one before touching it.
TopControls::TopControls(std::shared_ptr<Container> gfx) : gfx_(std::move(gfx)) {
    if (!gfx_) return;
    // The click handlers hold a raw this, so they also carry a weak pointer to alive_. It expires
    // with the bar, and a handler that fires later then does nothing instead of touching a
    // destroyed object.
    std::weak_ptr<bool> alive = alive_;
    auto on = [this, alive](void (TopControls::*fn)()) {
        return std::function<void()>([this, alive, fn] {
            if (alive.lock()) (this->*fn)();
        });
    };
    auto panel = [this, alive](const std::string& name) {
        return std::function<void()>([this, alive, name] {
            if (alive.lock()) statsPanelClicked(name);
        });
    };
    auto figure = [this](const char* name, std::function<void()> click) {
        return VanticButton::replaceButton(gfx_->getChildByName(name), std::move(click), std::nullopt, true,
                                           true);
    };
    // Context::gui is looked up at the click, not here, so the menus need not exist while the bar
    // is being built.
    buttonQuenlos = figure("buttonQuenlos", [alive] {
        if (alive.lock() && Context::gui) toggleMenu(Context::gui->quenlosMenu);
    });
    buttonFood = figure("buttonFood", panel(StatsMenu::PANEL_FOOD));
    buttonDanger = figure("buttonDanger", panel(StatsMenu::PANEL_DANGER));
    buttonSquares = figure("buttonSquares", panel(StatsMenu::PANEL_MISSIONS));
    buttonMorale = figure("buttonMorale", panel(StatsMenu::PANEL_MORALE));
    nextDayButton =
        VanticButton::replaceButton(gfx_->getChildByName("nextDayButton"), on(&TopControls::nextDayClicked));
    buttonGear = figure("buttonGear", [alive] {
        if (alive.lock() && Context::gui) toggleMenu(Context::gui->configMenu);
    });
    buttonStats = figure("buttonStats", [alive] {
        if (alive.lock() && Context::gui) toggleMenu(Context::gui->statsMenu);
    });
    buttonOverlay = figure("buttonOverlay", on(&TopControls::overlayClicked));
    if (auto bar = gfx_->getChildByName("bloodBar"); bar && !Config::LIGHT_BITMAPS)
        Utils::replaceWithBitmap(bar);
    debugTextFramerate_ = gfx_->child<platform::TextField>("debugTextFramerate");
    debugTextLog_ = gfx_->child<platform::TextField>("debugTextLog");
    initDebugText();
}

TopControls::~TopControls() {
    // The text field may sit under the root display object rather than in the bar's clip, so it
    // can outlive the bar and would keep a listener that is not removed.
    if (frameListener_ && debugTextFramerate_) debugTextFramerate_->removeEventListener(frameListener_);
}

bool TopControls::cityDanger() {
    // Exactly 15 does not warn; anything above it does.
    return FortUtils::attackDanger() > 15;
}

bool TopControls::quenloDanger() {
    return Context::quenloManager && Context::quenloManager->quenloSlotsAvail() <= 1;
}

bool TopControls::foodDanger() {
    // Warns when the stock plus four turns of the current balance falls below zero. With 10 food
    // and a balance of -3 that is 10 - 12 = -2, a warning; with 12 food it is 0, no warning.
    auto& fort = Context::fort;
    return fort && fort->numFood() + 4 * fort->foodChangePerTurn() < 0;
}

bool TopControls::moraleDanger() {
    return Context::fort && Context::fort->morale() <= 30;
}

// NOLINTNEXTLINE(readability-make-member-function-const): it changes what the bar shows
void TopControls::update() {
    auto& fort = Context::fort;
    auto& roster = Context::quenloManager;
    if (!Context::map || !Context::map->doneLoading || !fort || !roster) return;
    auto caption = [](const VanticButtonPtr& b, const std::string& text) {
        if (b) b->setText(text);
    };
    // Sets visibility both ways, so a figure hidden on one update comes back on the next once its
    // DayManager test allows it.
    auto gate = [](const VanticButtonPtr& b, bool hidden) {
        if (b) b->setVisible(!hidden);
    };
    caption(buttonQuenlos,
            std::to_string(roster->numLivingQuenlos()) + "/" + std::to_string(fort->numHouses()));
    caption(buttonFood, foodText(fort->numFood(), fort->foodChangePerTurn()));
    bool hideMorale = DayManager::hideMorale();
    gate(buttonMorale, hideMorale);
    // The caption of a hidden figure is left alone. It cannot show stale, because the update that
    // reveals the figure also rewrites it.
    if (!hideMorale) caption(buttonMorale, std::to_string(fort->morale()) + "%");
    bool hideDanger = DayManager::hideDanger();
    gate(buttonDanger, hideDanger);
    if (!hideDanger) caption(buttonDanger, dangerText(FortUtils::attackDanger()));
    bool hideSquares = DayManager::hideSquares();
    gate(buttonSquares, hideSquares);
    if (!hideSquares)
        caption(buttonSquares, std::to_string(fort->numSquareChunks()) + "/" +
                                   std::to_string(DifficultyManager::neededSquares));
    caption(nextDayButton, "END DAY " + std::to_string(fort->day));
}

void TopControls::nextDayClicked() {
    if (ResultsMenu::pagesShowing()) return;
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_IDLE);
    // At a danger of 50 or more, a tap while this message is unseen shows the warning and leaves
    // the day as it is. Once the message counts as seen, the same tap goes through. With a fort in
    // place and tutorials off, hasSeenMessage answers true, so the day is not held back.
    if (!TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_DANGER_HIGH) &&
        FortUtils::attackDanger() >= 50) {
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_DANGER_HIGH);
        return;
    }
    // Reached only when the day really advances, so a tap held back by the danger warning does not
    // mark the end-of-turn message as seen.
    TutorialMenu::skipMessage(TutorialMenu::TUTORIAL_ENDTURN);
    DayManager::advanceDay();
}

void TopControls::statsPanelClicked(const std::string& panel) {
    if (Context::gui && Context::gui->statsMenu) Context::gui->statsMenu->togglePanel(panel);
}

void TopControls::overlayClicked() {
    // The flag flips before the refresh, so anything that reads it while the overlays are redrawn
    // sees the new state.
    showingOverlay = !showingOverlay;
    if (Context::map) Context::map->refreshAllDataOverlays();
}

std::string TopControls::foodText(int food, int change) {
    // A negative number brings its own minus sign, so only zero and above need the plus: 23 and -3
    // give "23(-3)".
    return std::to_string(food) + "(" + (change >= 0 ? "+" : "") + std::to_string(change) + ")";
}

std::string TopControls::dangerText(double danger) {
    return Utils::roundNumber(danger) + "%";
}

int TopControls::framesPerSecond(int frames, int64_t millis) {
    // Two samples in one millisecond (a driven clock) must not divide by zero.
    return static_cast<int>(static_cast<int64_t>(frames) * 1000 / std::max<int64_t>(1, millis));
}

void TopControls::frame() {
    // Runs on every frame but does its work only on each twentieth, which averages the rate and
    // spares the heap and /proc queries on the frames between.
    if (++frameCount_ < SAMPLE_FRAMES) return;
    int64_t now = clockMillis();
    int fps = framesPerSecond(frameCount_, now - prevTime_);
    frameCount_ = 0;
    std::string text = " mem: " + megabytes(heapBytes()) + "(" + megabytes(processBytes()) + " total)" +
                       " fps: " + std::to_string(fps);
    std::string song = MusicPlayer::currentSong();
    if (song != "none") text += " music: " + song;
    if (debugTextFramerate_) debugTextFramerate_->setText(text);
    prevTime_ = now;
}

void TopControls::initDebugText() {
    auto root = Config::haldruneBase;
    if (debugTextFramerate_) {
        // This method may run again when the flags change. Dropping the old listener first keeps a
        // single one attached; with two, frame would count every frame twice and report double the
        // rate.
        if (frameListener_) debugTextFramerate_->removeEventListener(frameListener_);
        frameListener_ = 0;
        if (Config::SHOW_FRAMERATE && root) {
            root->addChild(debugTextFramerate_);
            debugTextFramerate_->setVisible(true);
            // The overlay lies over the game, so it must not take the clicks meant for what is
            // beneath it.
            debugTextFramerate_->setMouseEnabled(false);
            std::weak_ptr<bool> alive = alive_;
            frameListener_ = debugTextFramerate_->addEventListener(platform::EventType::EnterFrame,
                                                                   [this, alive](platform::Event&) {
                                                                       if (alive.lock()) frame();
                                                                   });
        } else {
            debugTextFramerate_->removeFromParent();
        }
    }
    if (debugTextLog_) {
        if (Config::SHOW_LOG && root) {
            root->addChild(debugTextLog_);
            debugTextLog_->setVisible(true);
            // Text gathered in Config before the field was on screen is put in at once.
            // Config::debugTextField then shares ownership of the field until the other branch
            // releases it.
            debugTextLog_->setText(Config::debugTextString);
            debugTextLog_->setSelectable(true);
            debugTextLog_->setMouseEnabled(true);
            Config::debugTextField = debugTextLog_;
        } else {
            debugTextLog_->removeFromParent();
            Config::debugTextField.reset();
        }
    }
}

}  // namespace haldrune
