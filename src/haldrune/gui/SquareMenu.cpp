/*
 * Fills and runs the panel of one map square. build prepares the art's mission buttons once, notes
 * their places and takes them out of their container; setSquare then does the work for each
 * square. It fills the gauges, shows either the running mission's details or the buttons for new
 * missions, and places the panel. candidates chooses the missions and buildMissionButtons pairs
 * each with a button by position, so currentButtons_ and missions_ must keep the same length and
 * order. A tap finds its mission by that position, hands it to the mission menu and hides the
 * panel.
 */
#include "haldrune/gui/SquareMenu.h"

#include <algorithm>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ScreenArt.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionRegistry.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

namespace haldrune {

using platform::Container;
using platform::DisplayObjectPtr;
using platform::TextField;

namespace {

void setText(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

// Each child of the holder becomes a picture; `cache` keeps one picture per
// child position, shared by every holder that passes the same cache.
void bitmapChildren(const std::shared_ptr<Container>& holder, std::vector<VanticBitmapPtr>& cache) {
    if (!holder) return;
    // This is a copy of the list, so replacing children in the loop does not disturb it.
    auto children = holder->children();
    for (size_t i = 0; i < children.size(); ++i) {
        // The first holder makes the picture for a position and later ones reuse it, so holders
        // that share a cache must have the same children in the same order.
        if (cache.size() <= i) cache.push_back(std::make_shared<VanticBitmap>(children[i]));
        // Read before the swap, because the replacement has to take over the visibility of the
        // child it stands for.
        bool shown = children[i]->visible();
        Utils::replaceWithBitmap(children[i], cache[i])->setVisible(shown);
    }
}

}  // namespace

SquareMenu::SquareMenu(const std::shared_ptr<Container>& gfx) : Menu(screenArt(gfx, "GfxSquareMenu")) {}

void SquareMenu::build() {
    Menu::build();
    // Without art the button lists stay empty, and the later methods check the containers before
    // using them.
    if (!gfx_) return;
    missionDetails_ = part<Container>("missionDetails");
    buttonsContainer_ = part<Container>("buttonsContainer");
    if (missionDetails_)
        detailsButton_ = VanticButton::replaceButton(missionDetails_->getChildByName("detailsButton"),
                                                     call(&SquareMenu::detailsClicked), "DETAILS");
    // With the field removed, the line that setSquare writes in debug mode finds no target and is
    // dropped.
    if (!Config::SHOW_SQUARE_INFO) Utils::removeFromParent(part("debug"));

    // The static art is drawn once.
    std::vector<VanticBitmapPtr> none;
    if (auto badge = part<Container>("fortified"); badge && badge->numChildren() > 0) {
        bool shown = badge->visible();
        Utils::replaceWithBitmap(badge)->setVisible(shown);
    }
    for (const char* gauge : {"quenlosHolder", "foodHolder", "threatHolder"}) {
        // Emptied for each gauge, since their children differ; a kept cache would put the first
        // gauge's pictures into the next.
        none.clear();
        bitmapChildren(part<Container>(gauge), none);
    }
    if (missionDetails_) {
        none.clear();
        bitmapChildren(missionDetails_->child<Container>("icons"), none);
        for (const char* symbol : {"quenloSymbol", "clockSymbol"})
            if (auto s = missionDetails_->getChildByName(symbol)) Utils::replaceWithBitmap(s);
    }

    // The mission buttons the art has; a missing one is simply not offered.
    std::vector<VanticBitmapPtr> icons;
    // The art counts its buttons from 1 and may have gaps, so k is no index into allButtons_. That
    // list and buttonPlaces_ grow together and share an index of their own.
    for (int k = 1; k <= MAX_BUTTONS && buttonsContainer_; ++k) {
        auto art = buttonsContainer_->child<platform::SimpleButton>("button" + std::to_string(k));
        if (!art) continue;
        // Noted before the art is replaced; buildMissionButtons puts the button back at this
        // place.
        platform::Point place{art->x(), art->y()};
        auto button = VanticButton::replaceButton(art);
        if (!button) continue;
        // The icon cache is declared outside the loop, so every look of every button draws from
        // one set of pictures.
        for (auto& inner : Utils::buttonClasses(button->originalButton, "GfxMenuButtonInner"))
            if (auto c = platform::as<Container>(inner)) bitmapChildren(c->child<Container>("icons"), icons);
        std::weak_ptr<SquareMenu> weak = std::static_pointer_cast<SquareMenu>(self());
        button->addEventListener(platform::EventType::Click, [weak](platform::Event& e) {
            if (auto panel = weak.lock()) panel->missionButtonClicked(e.currentTarget);
        });
        button->updateBitmaps();
        allButtons_.push_back(button);
        buttonPlaces_.push_back(place);
    }
    // The buttons stay alive in allButtons_; buildMissionButtons adds back only those it needs.
    if (buttonsContainer_) buttonsContainer_->removeChildren();
}

void SquareMenu::setSquare(const MapSquarePtr& sq) {
    // Locked before square_ is overwritten, as the old square still has to be redrawn. Both
    // redraws come after the change, so that they see the new selection. Taking the same square
    // again redraws it once.
    auto before = square_.lock();
    square_ = sq;
    if (before && before != sq) before->updateGraphics();
    auto title = part<TextField>("squareName");
    if (!sq) {
        // The gauges and buttons are left as they were; hide, which passes null, clears the lists
        // itself.
        setText(title, "UNKNOWN");
        return;
    }
    sq->updateGraphics();
    setText(title, Utils::capitalize(sq->type()->shortName()));
    // A double square may read "id:12 (3,4-4,4) z:5 d: 2 f: 1 c:0 e:0", with the optional marks
    // after that.
    if (Config::DEBUG_MODE) {
        std::string line = "id:" + std::to_string(sq->squareId) + " (" + std::to_string(sq->xIndex) + "," +
                           std::to_string(sq->yIndex);
        if (sq->doubleSize()) {
            auto [x2, y2] = sq->secondCoords();
            line += "-" + std::to_string(x2) + "," + std::to_string(y2);
        }
        line += ") z:" + std::to_string(sq->numZombies()) + " d: " + std::to_string(sq->distanceFromFort()) +
                " f: " + std::to_string(sq->numFood) + " c:" + std::to_string(sq->numQuenlos) +
                " e:" + std::to_string(sq->numEquipment);
        if (sq->isSafe()) line += " s:" + std::to_string(sq->safeUntilDay);
        if (sq->hasZombieMob()) line += " m!";
        setText(part<TextField>("debug"), line);
    }
    fillGauges(*sq);
    // A waiting story mission is not running: the square offers it.
    auto running = sq->mission();
    if (running && running == waitingStoryMission(*sq)) running = nullptr;
    // Exactly one of the two containers is attached. The members keep the detached one alive for
    // the next square.
    Utils::addRemoveChild(gfx_, missionDetails_, running != nullptr);
    Utils::addRemoveChild(gfx_, buttonsContainer_, running == nullptr);
    if (running)
        fillMissionDetails(*running);
    else
        buildMissionButtons(sq);
    place(*sq);
}

// A square is reclaimed, known or not scouted, and one group of parts shows for each. A reclaimed
// square never counts as known, so its gauges stay hidden even if it was scouted.
void SquareMenu::fillGauges(const MapSquare& sq) {
    bool reclaimed = sq.isFortified();
    bool known = !reclaimed && (sq.isScouted() || Config::DISABLE_FOGOFWAR);
    auto show = [this](const char* name, bool on) {
        if (auto o = part(name)) o->setVisible(on);
    };
    show("fortified", reclaimed);
    show("fortifiedDetails", reclaimed);
    show("notScouted", !reclaimed && !known);
    for (const char* gauge : {"quenlosHolder", "foodHolder", "threatHolder", "gauges"})
        show(gauge, known);
    if (reclaimed) setText(part<TextField>("fortifiedDetails.details"), sq.type()->description());
    if (!known) return;
    // The art's pictures run from quenlos0 to quenlos4, so 7 survivors show as 4.
    Utils::toggleChildVisibility(part<Container>("quenlosHolder"),
                                 "quenlos" + std::to_string(std::clamp(sq.numQuenlos, 0, 4)));
    Utils::toggleChildVisibility(part<Container>("foodHolder"), sq.foodLevelText());
    Utils::toggleChildVisibility(part<Container>("threatHolder"), sq.threatLevelCategory());
}

void SquareMenu::fillMissionDetails(const Mission& m) {
    if (!missionDetails_) return;
    setText(missionDetails_->child<TextField>("missionName"), m.buttonTitle);
    setText(missionDetails_->child<TextField>("tooltip"), m.buttonTooltip);
    setText(missionDetails_->child<TextField>("numQuenlos"), std::to_string(m.numQuenlos()));
    setText(missionDetails_->child<TextField>("daysRemaining"), m.daysToGoDisplay());
    Utils::toggleChildVisibility(missionDetails_->child<Container>("icons"), m.icon);
}

MissionPtr SquareMenu::waitingStoryMission(const MapSquare& square) {
    auto m = square.mission();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (!m || m->started() || m->classname().rfind("MissionPlot", 0) != 0) return nullptr;
    return m;
}

std::vector<MissionPtr> SquareMenu::candidates(const MapSquarePtr& sq, size_t limit) {
    std::vector<MissionPtr> shown;
    if (!sq) return shown;
    // kinds is a copy, so the insertion below leaves the shared lists unchanged.
    auto kinds = sq->isFortified() ? sq->type()->getMissionClasses() : AWAY_KINDS;
    auto waiting = waitingStoryMission(*sq);
    if (waiting) {
        waiting->clearQuenlos();
        // Letting the crew go changes who is free, so the top bar is refreshed after it.
        if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
        if (!Utils::vectorContains(kinds, waiting->classname()))
            kinds.insert(kinds.begin(), waiting->classname());
    }
    for (auto& kind : kinds) {
        // Apart from the waiting one, the missions are created anew on each call, so two calls do
        // not return the same objects.
        auto m = waiting && waiting->classname() == kind ? waiting : MissionRegistry::create(kind, sq);
        if (!m) {
            Utils::logError("Unknown mission kind ", kind);
            continue;
        }
        if (!m->canShow()) continue;
        // Tested after canShow, so hidden missions use up no room. With a limit of 6 the error
        // appears only when a seventh mission could show.
        if (shown.size() == limit) {
            Utils::logError(sq->type()->typeName + " has too many missions to show.");
            break;
        }
        shown.push_back(m);
    }
    return shown;
}

void SquareMenu::buildMissionButtons(const MapSquarePtr& sq) {
    currentButtons_.clear();
    missions_.clear();
    if (buttonsContainer_) buttonsContainer_->removeChildren();
    // The limit is the number of buttons the art really had, which keeps k within allButtons_ and
    // buttonPlaces_.
    for (auto& m : candidates(sq, allButtons_.size())) {
        size_t k = currentButtons_.size();
        auto& button = allButtons_[k];
        dressButton(button, *m);
        button->setPosition(buttonPlaces_[k].x, buttonPlaces_[k].y);
        currentButtons_.push_back(button);
        missions_.push_back(m);
        if (buttonsContainer_) buttonsContainer_->addChild(button);
    }
}

void SquareMenu::dressButton(const VanticButtonPtr& button, Mission& m) {
    bool can = m.canExecute();
    // A button holds its art once for each look, and all of them are dressed so that the text
    // stays the same when the look changes.
    for (auto& look : Utils::buttonClasses(button->originalButton, "GfxMenuButtonInner")) {
        auto inner = platform::as<Container>(look);
        if (!inner) continue;
        auto title = inner->child<TextField>("missionTitle");
        setText(title, "- " + m.buttonTitle);
        inner->setColorTransform(can ? Utils::NO_TRANSFORM : Utils::GREY_TRANSFORM);
        auto icons = inner->child<Container>("icons");
        if (icons) icons->setVisible(can);
        if (can) Utils::toggleChildVisibility(icons, m.icon);
        if (auto strike = inner->getChildByName("strikethrough")) {
            strike->setVisible(!can);
            if (!can && title) strike->setWidth(title->textWidth() + 8);
        }
    }
    for (auto& look : Utils::buttonClasses(button->originalButton, "GfxMenuButtonTooltip")) {
        for (auto& field : Utils::findTextFields(look))
            field->setText(can ? m.buttonTooltip : m.executeDeniedReason.value_or(""));
        look->setColorTransform(can ? Utils::NO_TRANSFORM : Utils::GREY_TRANSFORM);
    }
    // The button shows pictures of its art, so they are renewed after the last change to it.
    button->updateBitmaps();
}

void SquareMenu::missionButtonClicked(const platform::DisplayObject* button) {
    auto at = std::find_if(currentButtons_.begin(), currentButtons_.end(),
                           [button](const VanticButtonPtr& b) { return b.get() == button; });
    if (at == currentButtons_.end()) {
        Utils::logError("Couldn't identify button ", button ? button->name() : std::string("none"));
        return;
    }
    // This copy of the pointer keeps the mission alive when hide clears missions_.
    auto mission = missions_[static_cast<size_t>(at - currentButtons_.begin())];
    // Asked again because things may have changed since the button was dressed. A refused tap
    // leaves the panel open.
    if (!mission->canExecute()) return;
    if (Context::gui) Context::gui->missionMenu->showMission(mission);
    hide();
}

void SquareMenu::detailsClicked() {
    auto sq = square();
    // The mission is handed over before hide, which makes the panel forget its square.
    if (sq && Context::gui) Context::gui->missionMenu->showMission(sq->mission());
    hide();
}

void SquareMenu::place(const MapSquare& sq) {
    if (!Context::map) return;
    double x = Context::map->screenPosition(sq).x;
    // The panel goes to the side away from the square: x = 320 puts it at 592, x = 500 at 72.
    setPosition(x < 500 ? RIGHT_X : LEFT_X, TOP_Y);
}

void SquareMenu::hide() {
    // Dropping the square through setSquare also redraws it, so its highlight goes with the panel.
    setSquare(nullptr);
    currentButtons_.clear();
    missions_.clear();
    Menu::hide();
}

}  // namespace haldrune
