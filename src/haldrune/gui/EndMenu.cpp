/*
 * Runs the end of a game, from the win or loss to the handover to the score screen. Two tables tie
 * ending ids to win keys, pictures and closing texts. winGame and loseGame record the outcome in
 * static fields and ask the fade menu for a scene; at its midpoint finishShowEnd builds the art,
 * fills in picture and text and starts the timeline. The ending reaches finishShowEnd through
 * currentEnd, so that field is set before the fade starts and kept until hide has passed it to the
 * score menu.
 */
#include "haldrune/gui/EndMenu.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ScoreMenu.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using namespace platform;

namespace {
// Registered while static objects are constructed, so the showing flag and both recorded endings
// can be cleared through the registry.
const ResetRegistrar registered("EndMenu", &EndMenu::reset);

// The strings are held by reference, so each must name a constant that lives as long as the table;
// a temporary would dangle.
struct Ending {
    const std::string& id;
    const std::string& winKey;
    const char* picture;
};

const std::string NO_KEY;

// Holds a row for each id in ENDINGS. endingOfWinKey searches it by win key and getBgClass by id,
// so a new ending needs its row here.
const std::vector<Ending>& endingTable() {
    static const std::vector<Ending> table = {
        {EndMenu::END_LOSE, NO_KEY, "GfxEndingLose"},
        {EndMenu::END_CONSTITUTION, PlotConstitution::WIN_CONSTITUTION, "GfxEndingConstitution"},
        {EndMenu::END_CURE, PlotCure::WIN_CURE_RESEARCHED, "GfxEndingCure"},
        {EndMenu::END_GANGS, PlotGangs::WIN_DEFEATED_GANG, "GfxEndingGangs"},
        {EndMenu::END_EMBRACE, PlotEmbrace::WIN_EMBRACE, "GfxEndingEmbrace"},
        {EndMenu::END_AIRPORT, PlotAirport::WIN_FIXED_HELICOPTER, "GfxEndingAirport"},
        {EndMenu::END_SELFISH, PlotSelfish::WIN_SELFISH, "GfxEndingSelfish"},
        {EndMenu::END_ALLSQUARES, PlotConstitution::WIN_ALLSQUARES, "GfxEndingAllsquares"},
        {EndMenu::END_CANNIBALISM, PlotCannibalism::WIN_CANNIBALISM, "GfxEndingCannibalism"},
        {EndMenu::END_SPRING, PlotCannibalism::WIN_SPRING, "GfxEndingSpring"},
    };
    return table;
}

// What the survivors did, and the closing line, of the survivors' form.
struct Deed {
    const std::string& id;
    const char* deed;
    const char* closing;
};

// Covers seven of the ten endings. Losing, embrace and selfish have no row because endingText
// words them itself before it searches this list.
const std::vector<Deed>& deeds() {
    static const std::vector<Deed> list = {
        {EndMenu::END_CONSTITUTION,
         "wrote a constitution declaring the city a safe haven for all who desire order.",
         "A new nation is born..."},
        {EndMenu::END_CURE, "discovered the cure for zombieism and rid the world of the plague.",
         "Now they can truly start over..."},
        {EndMenu::END_GANGS,
         "vanquished the evil \"Last Judgement Gang\", ending its merciless raids and its mistreatment of "
         "women.",
         "Another tyrant defeated..."},
        {EndMenu::END_AIRPORT, "repaired the damaged helicopter and escaped to another city.",
         "What will they find there..."},
        {EndMenu::END_ALLSQUARES,
         "drove the last zombies from the city's far corners and secured it with walls.",
         "The city is safe again..."},
        {EndMenu::END_CANNIBALISM,
         "made it through the long winter with a terrible new taste for human flesh.",
         "Survival at all costs..."},
        {EndMenu::END_SPRING, "made it through the long winter despite the constant threat of starvation.",
         "The temptation was resisted..."},
    };
    return list;
}

EndMenu* instance() {
    return Context::gui && Context::gui->endMenu ? Context::gui->endMenu.get() : nullptr;
}

}  // namespace

// The losing row has an empty key and is skipped, so an empty winKey never turns into a loss.
// PlotCure::WIN_CURE_RESEARCHED, for example, gives END_CURE.
std::optional<std::string> EndMenu::endingOfWinKey(const std::string& winKey) {
    for (auto& e : endingTable())
        if (!e.winKey.empty() && e.winKey == winKey) return e.id;
    return std::nullopt;
}

std::string EndMenu::getBgClass(const std::optional<std::string>& end) {
    // An unset ending matches no row, is logged as "null" and gets the fallback picture; "cure"
    // gives GfxEndingCure.
    for (auto& e : endingTable())
        if (end && e.id == *end) return e.picture;
    Utils::log("Unrecognized ending ", end.value_or("null"));
    return "GfxEndingAllsquares";
}

std::string EndMenu::endingText(const std::optional<std::string>& end) {
    auto& fort = Context::fort;
    if (!fort || !end) {
        Utils::log("What ending is this?", end.value_or("null"));
        return "";
    }
    const std::string date = Utils::getDateString(fort->getDate());
    const std::string city = fort->cityName;
    if (*end == END_LOSE)
        return "On " + date + ", the last surviving citizens of " + city +
               " were killed and the city's last block conquered by the undead who now rule the whole "
               "earth.\n\nBetter luck next time...";
    if (*end == END_EMBRACE)
        return "On " + date + ", the last surviving citizens of " + city +
               " attained the blissful state of zombiedom and joined the Chosen Ones who now rule the whole "
               "earth.\n\nMay they moan forever...";
    if (*end == END_SELFISH) {
        auto leader =
            Context::quenloManager ? Context::quenloManager->getNpc(Quenlo::NPC_MAIN_LEADER) : nullptr;
        return TextManager::filterText(
            "On " + date +
                ", [Name] betrayed the fort and fled to a remote cabin to live in safety "
                "and comfort with [his] stash of stolen food and equipment.\n\nCan [he] "
                "live with what [he]'s done...",
            leader);
    }
    // With 12 living quenlos, END_CURE gives "the 12 surviving citizens of", the city and
    // "discovered the cure...", then a blank line and "Now they can truly start over...". Without
    // a manager the count is 0.
    int living = Context::quenloManager ? Context::quenloManager->numLivingQuenlos() : 0;
    for (auto& d : deeds())
        if (d.id == *end)
            return "On " + date + ", the " + std::to_string(living) + " surviving citizens of " + city + " " +
                   d.deed + "\n\n" + d.closing;
    Utils::log("What ending is this?", *end);
    return "";
}

// The story flag goes on the fort before the autosave, so that save can include it. An unknown key
// is only logged: its flag is still set, and the scene opens with the fallback picture and an
// empty text.
void EndMenu::winGame(const std::string& winKey) {
    Utils::log("Winning the game", winKey);
    if (Context::fort) Context::fort->addPlot(winKey);
    auto end = endingOfWinKey(winKey);
    if (!end) Utils::log("Unknown ending ", winKey);
    lastEnding = winKey;
    // Saved before the ending shows: once it does, autosaves keep out.
    SaveManager::autosave();
    showEnd(end);
}

void EndMenu::loseGame() {
    Utils::log("Losing the game");
    lastEnding = END_LOSE;
    showEnd(END_LOSE);
}

// The state is set before the menus are looked up, so the ending gate closes at the request and
// not only when the art appears. Without an end menu or a fade menu the state is still set, but no
// scene plays.
void EndMenu::showEnd(const std::optional<std::string>& end) {
    currentEnd = end;
    showingEnd = true;
    auto self = instance();
    if (!self || !Context::gui->fadeoutMenu) return;
    Context::gui->fadeoutMenu->showScene(self->call(&EndMenu::finishShowEnd));
}

void EndMenu::init() {
    auto art = std::dynamic_pointer_cast<Container>(ArtLibrary::instance().create("GfxEndMenu"));
    if (!art) {
        Utils::logError("Couldn't make the ending art GfxEndMenu");
        return;
    }
    setName("endMenu");
    initGfx(art);
    VanticButton::replaceButton(part("buttons.doneButton"), call(&EndMenu::hide), "CONTINUE");
    // The menu holds the art and the art holds this listener, so a strong pointer here would make
    // them keep each other alive.
    std::weak_ptr<EndMenu> weak = std::static_pointer_cast<EndMenu>(shared_from_this());
    art->addEventListener(EventType::Click, [weak](Event&) {
        if (auto m = weak.lock()) m->menuClicked();
    });
}

void EndMenu::finishShowEnd() {
    MapSquareGraphics::disposeCache();
    if (!gfx_) init();
    if (Context::gui) Context::gui->startAnimation();
    if (auto bg = part<Container>("bgScene")) {
        bg->removeChildren();
        auto pic =
            std::dynamic_pointer_cast<Container>(ArtLibrary::instance().create(getBgClass(currentEnd)));
        if (pic && pic->numChildren() > 0) bg->addChild(pic->getChildAt(0));
    }
    if (currentEnd == END_LOSE) SoundPlayer::playGrowl();
    if (auto field = part<TextField>("winText.inner.textField")) field->setText(endingText(currentEnd));
    // Must follow setText, since the bitmap is a picture of the field as it looks at this moment.
    rasteriseText();
    if (auto clip = std::dynamic_pointer_cast<Clip>(gfx_)) {
        if (Config::LIGHT_ANIMATIONS) {
            clip->gotoAndStop("lightVersion");
            // The delayed start holds the clip weakly, because hide may drop the art before it
            // runs.
            std::weak_ptr<Clip> weak = clip;
            Utils::onNextFrame(
                [weak] {
                    if (auto c = weak.lock()) c->gotoAndPlay("lightVersion");
                },
                30);
        } else {
            clip->gotoAndPlay(1);
        }
    }
    Menu::show();
}

// With light bitmaps, or when a piece is missing, textBitmap stays empty and the live field is
// left visible.
void EndMenu::rasteriseText() {
    textBitmap.reset();
    auto winText = part<Container>("winText");
    auto inner = part("winText.inner");
    if (Config::LIGHT_BITMAPS || !winText || !inner) return;
    // The text slides in with the timeline; one picture moves cheaper than a
    // laid-out field. The field stays, hidden, so its text can still be read.
    textBitmap = Utils::bitmapize(inner);
    textBitmap->setName("textBitmap");
    inner->setVisible(false);
    winText->addChild(textBitmap);
}

// A click on the art skips the timeline to its "done" frame; once there, further clicks change
// nothing.
void EndMenu::menuClicked() {
    auto clip = std::dynamic_pointer_cast<Clip>(gfx_);
    if (clip && clip->currentFrameLabel() != "done") clip->gotoAndStop("done");
}

// The gate opens before the score screen is asked to show. An exception from the score menu is
// caught so that the art is still dropped below; finishShowEnd builds new art only while gfx_ is
// empty.
void EndMenu::hide() {
    showingEnd = false;
    Menu::hide();
    try {
        if (Context::gui && Context::gui->scoreMenu) Context::gui->scoreMenu->showScore(currentEnd);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't show score menu", e);
    }
    if (gfx_) gfx_->removeFromParent();
    gfx_.reset();
    textBitmap.reset();
}

}  // namespace haldrune
