/*
 * Drives the game with random input. While no fort exists and no fade is up, an action starts a
 * new game; otherwise it makes one random move and steps one to three frames. Commands go through
 * the driver and raw input through the harness, while run() loops until its count is spent or
 * act() has written a reason into the report. The draws share one seeded generator, so adding or
 * reordering a draw changes all that follows in a run.
 */
#include "testkit/monkey.h"

#include <sstream>

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ScoreMenu.h"
#include "platform/display/stage.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace testkit {

using haldrune::Context;

namespace {
const char* const KEYS[] = {"ENTER", "SPACE", "ESCAPE", "BACKSPACE", "TAB", "LEFT", "UP",
                            "RIGHT", "DOWN",  "MENU",   "BACK",      "A",   "Z",    "1"};
const char* const SIZES[] = {"small", "typical"};
const char* const DIFFICULTIES[] = {"\"Pretty Easy\"", "\"Kind of Tough\"", "Impossible"};
}  // namespace

Monkey::Monkey(Harness& harness, Driver& driver, uint32_t seed)
    : harness_(harness), driver_(driver), rng_(seed) {}

bool Monkey::command(const std::string& line) {
    std::ostringstream out;
    return driver_.runLine(line, out);
}

Monkey::Report Monkey::run(int actions) {
    Report report;
    command("auto-answer yes");
    while (report.actions < actions && report.stuck.empty())
        act(report);
    return report;
}

void Monkey::act(Report& report) {
    ++report.actions;
    if (!Context::fort && !(Context::gui && Context::gui->fadeoutMenu->showing())) {
        std::ostringstream game;
        // A failed start still costs an action, so run() ends even if no game ever begins.
        game << "newgame seed=" << pick(100000) << " size=" << SIZES[pick(2)]
             << " difficulty=" << DIFFICULTIES[pick(3)];
        if (command(game.str())) ++report.games;
        return;
    }
    auto& stage = harness_.stage();
    const double w = stage.stageWidth(), h = stage.stageHeight();
    auto point = [&] {
        return platform::Point{std::uniform_real_distribution<double>(0, w)(rng_),
                               std::uniform_real_distribution<double>(0, h)(rng_)};
    };
    const bool wasEnding = haldrune::EndMenu::showingEnd;
    // Out of ten: four taps, one drag, one key, one menu choice or END DAY, and three waits.
    switch (pick(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            harness_.clickAt(point());
            break;
        case 4: {
            auto from = point(), to = point();
            stage.pointerMove(from);
            stage.pointerDown(from);
            // Quarter steps: a drag from x 100 to 300 passes 150, 200 and 250.
            for (int i = 1; i <= 4; ++i)
                stage.pointerMove({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
            stage.pointerUp(to);
            break;
        }
        case 5:
            harness_.key(KEYS[pick(static_cast<int>(std::size(KEYS)))]);
            break;
        case 6:
            if (haldrune::EndMenu::showingEnd && Context::gui->endMenu->showing())
                Context::gui->endMenu->hide();
            else if (Context::gui->scoreMenu->showing())
                pick(2) ? Context::gui->scoreMenu->quitClicked()
                        : Context::gui->scoreMenu->keepPlayingClicked();
            else if (Context::fort && command("end-day"))
                ++report.days;
            break;
        default:
            harness_.advance(pick(600));
            break;
    }
    harness_.step(1 + pick(3));
    // Counted on the change from false to true, so an ending that stays up counts once.
    if (!wasEnding && haldrune::EndMenu::showingEnd) ++report.endings;
    // A fade that never ends is a stuck screen.
    if (Context::gui && Context::gui->fadeoutMenu->showing()) {
        // Two is the mean of the one to three frames stepped above; 301 such actions in a row pass
        // the limit of 600.
        fadeFrames_ += 2;
        if (fadeFrames_ > STUCK_FRAMES) report.stuck = "the fade stayed up";
    } else {
        fadeFrames_ = 0;
    }
}

}  // namespace testkit
