/*
 * Carries one night attack from its figures to the results pages. setZombieAttack stores the
 * figures in the static lastAttack and raises attacking; showAttack then starts a fade, and
 * finishShow fills the texts, picks a vignette and plays the timeline. A frame listener waits for
 * the "results" frame before it slides the vignette in, while clicks or a key can jump ahead
 * through skipToEnd. The figures must be stored before the scene is shown, because finishShow
 * reads them from lastAttack.
 */
#include "haldrune/gui/ZombieAttackMenu.h"

#include <cmath>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/ZombieAttackVignette.h"
#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using namespace platform;

namespace {
const ResetRegistrar registered("ZombieAttackMenu", &ZombieAttackMenu::reset);

// The pointer is only borrowed from the Context's gui; it is null while there is no gui or no
// attack menu in it.
ZombieAttackMenu* instance() {
    return Context::gui && Context::gui->zombieAttackMenu ? Context::gui->zombieAttackMenu.get() : nullptr;
}
}  // namespace

void ZombieAttackMenu::showAttack() {
    if (auto* m = instance()) {
        m->show();
        return;
    }
    // Without an interface the scene closes at once.
    if (EndMenu::showingEnd) return;
    attacking = false;
    ResultsMenu::showResults();
}

// defenders is a non-const reference, so the shuffle reorders the caller's own vector, and
// lastAttack keeps a copy in that order. With the setting off, an earlier attack stays in
// lastAttack.
void ZombieAttackMenu::setZombieAttack(int strength, int defense,
                                       std::vector<std::shared_ptr<Quenlo>>& defenders, double danger,
                                       const std::vector<std::shared_ptr<Quenlo>>& killed,
                                       const std::vector<std::shared_ptr<MapSquare>>& lostSquares) {
    if (!Player::showAttack()) return;
    // The scene lines the defenders up in a random order.
    Utils::randomizeVector(defenders);
    if (auto* m = instance(); m && !m->hasArt()) m->create();
    lastAttack = {strength, defense, defenders, danger, killed, lostSquares};
    attacking = true;
}

// The order counts from the reset on: it refills the name lists and empties the vignette map, make
// registers each clip, and pruneUnbuilt then strikes the names that got no vignette. Without art
// gfx_ stays null, and show goes straight to the results.
void ZombieAttackMenu::create() {
    if (!Player::showAttack()) Utils::log("Show attack disabled but creating ZombieAttackMenu.");
    auto art = std::dynamic_pointer_cast<Container>(ArtLibrary::instance().create("GfxAttackMenu"));
    if (!art) {
        Utils::logError("Couldn't make the attack art GfxAttackMenu");
        return;
    }
    setName("zombieAttackMenu");
    initGfx(art);
    std::weak_ptr<ZombieAttackMenu> weak = std::static_pointer_cast<ZombieAttackMenu>(shared_from_this());
    clickListener_ = art->addEventListener(EventType::Click, [weak](Event&) {
        if (auto m = weak.lock()) m->menuClicked();
    });
    VanticButton::replaceButton(part("doneButtonContainer.doneButton"), call(&ZombieAttackMenu::hide),
                                "DONE");
    ZombieAttackVignette::reset();
    if (auto container = part<Container>("container")) {
        std::vector<std::shared_ptr<Container>> arts;
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto c = std::dynamic_pointer_cast<Container>(container->getChildAt(i))) arts.push_back(c);
        container->removeChildren();
        for (auto& c : arts)
            ZombieAttackVignette::make(c);
    }
    ZombieAttackVignette::pruneUnbuilt();
    if (auto clip = std::dynamic_pointer_cast<Clip>(gfx_)) clip->gotoAndStop("clear");
}

// The click listener sits on the art, so it must be removed while gfx_ still points there. The
// next create builds the vignettes anew.
void ZombieAttackMenu::destroy() {
    if (gfx_) {
        if (clickListener_) gfx_->removeEventListener(clickListener_);
        clickListener_ = 0;
        stopFrames();
        gfx_->removeFromParent();
        gfx_.reset();
    }
    removeFromParent();
    ZombieAttackVignette::vignetteObjects.clear();
    vignette_.reset();
    lastAttack = {};
    attacking = false;
}

void ZombieAttackMenu::show() {
    if (!Player::showAttack() || EndMenu::showingEnd) return;
    if (!gfx_) create();
    if (!Context::gui || !Context::gui->fadeoutMenu || !gfx_) {
        // Nothing to show the attack on: straight to the results.
        attacking = false;
        ResultsMenu::showResults();
        return;
    }
    clickedOnce_ = false;
    // If menuClicked has already opened the scene through skipToEnd, a later finishShow returns at
    // once.
    Context::gui->fadeoutMenu->showScene(call(&ZombieAttackMenu::finishShow),
                                         call(&ZombieAttackMenu::menuClicked));
}

void ZombieAttackMenu::finishShow() {
    if (showing() || !gfx_) return;
    Menu::show();
    const auto& a = lastAttack;
    // Adding 0.5 and taking the floor rounds halves up: a danger of 12.5 reads "DANGER: 13%", and
    // 12.4 reads "DANGER: 12%".
    if (auto f = part<TextField>("textDefense.numDefense"))
        f->setText("DANGER: " + std::to_string(static_cast<long long>(std::floor(a.danger + 0.5))) + "%");
    if (auto f = part<TextField>("textZombies.numZombies"))
        f->setText("ZOMBIES: " + std::to_string(a.strength));
    if (auto bg = part<Clip>("background")) bg->gotoAndStop(Utils::getRandomInt(1, bg->totalFrames()));
    if (auto container = part<Container>("container")) container->removeChildren();
    vignette_ =
        ZombieAttackVignette::prepareVignette(a.strength, a.defense, a.defenders, a.killed, a.lostSquares);
    stopFrames();
    std::weak_ptr<ZombieAttackMenu> weak = std::static_pointer_cast<ZombieAttackMenu>(shared_from_this());
    frameListener_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
        if (auto m = weak.lock()) m->enterFrame();
    });
    keyListener_ = Context::addStageEventListener(EventType::KeyUp, [weak](Event&) {
        if (auto m = weak.lock()) m->keyPressed();
    });
    clickedOnce_ = false;
    SoundPlayer::playGrowl();
    if (auto clip = std::dynamic_pointer_cast<Clip>(gfx_)) {
        if (Config::LIGHT_ANIMATIONS) {
            clip->gotoAndStop("lightVersion");
            std::weak_ptr<Clip> wc = clip;
            Utils::onNextFrame(
                [wc] {
                    if (auto c = wc.lock()) c->gotoAndPlay("lightVersion");
                },
                20);
        } else {
            // Frame 1 is the scene at rest; the timeline plays on from it.
            clip->gotoAndPlay(2);
        }
    }
    if (Context::gui) Context::gui->startAnimation();
}

// With "results" at frame 40, frame 39 gives false and 40 or later gives true. A negative frameOf,
// or art that isn't a Clip, counts as not there yet.
bool ZombieAttackMenu::showingResults() const {
    auto clip = std::dynamic_pointer_cast<Clip>(gfx_);
    if (!clip) return false;
    int at = clip->frameOf("results");
    return at >= 0 && clip->currentFrame() >= at;
}

// Runs its work once: if the listener stayed, start would be called on each further frame and keep
// sending the pieces back to the right.
void ZombieAttackMenu::enterFrame() {
    if (!showingResults()) return;
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
    auto container = part<Container>("container");
    if (vignette_ && container) {
        container->addChild(vignette_);
        vignette_->start();
    }
}

void ZombieAttackMenu::menuClicked() {
    // DONE's own click reaches the scene after it has closed: a closed scene
    // is never built again by it.
    if (!attacking) return;
    // The first click is only noted; the second skips ahead unless the results are already up.
    // finishShow clears the note, so a click made before the scene opens doesn't count afterwards.
    if (!clickedOnce_) {
        clickedOnce_ = true;
        return;
    }
    if (!showingResults()) skipToEnd();
}

void ZombieAttackMenu::keyPressed() {
    if (!showing()) return;
    if (showingResults())
        hide();
    else
        skipToEnd();
}

// When the scene isn't open yet, finishShow has to run first, since it chooses the vignette. The
// frame listener must go, or enterFrame could restart the slide that end() has just finished.
void ZombieAttackMenu::skipToEnd() {
    if (!showing()) finishShow();
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
    if (auto clip = std::dynamic_pointer_cast<Clip>(gfx_)) clip->gotoAndStop("end");
    if (auto container = part<Container>("container")) {
        container->removeChildren();
        if (vignette_) {
            container->addChild(vignette_);
            vignette_->end();
        }
    }
    if (Context::gui && Context::gui->fadeoutMenu) Context::gui->fadeoutMenu->hide();
}

bool ZombieAttackMenu::useVignette(const std::string& name) {
    auto it = ZombieAttackVignette::vignetteObjects.find(name);
    if (it == ZombieAttackVignette::vignetteObjects.end()) return false;
    const auto& a = lastAttack;
    it->second->fillCaptions(a.defenders, a.killed, a.lostSquares);
    auto container = part<Container>("container");
    // Tested before vignette_ changes, because it asks about the old one. If that isn't on view,
    // the new one waits in vignette_ for enterFrame or skipToEnd.
    const bool shown = vignette_ && container && vignette_->parent() == container;
    vignette_ = it->second;
    if (shown) {
        container->removeChildren();
        container->addChild(vignette_);
        vignette_->end();
    }
    return true;
}

// The key listener hangs on the stage, so it is removed through Context. An id of 0 stands for no
// listener, which lets this be called repeatedly.
void ZombieAttackMenu::stopFrames() {
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
    if (keyListener_) Context::removeStageEventListener(keyListener_);
    keyListener_ = 0;
}

// attacking falls first, so menuClicked ignores clicks that arrive during the closing. If a step
// throws a std::exception, the scene is still taken off the display.
void ZombieAttackMenu::hide() {
    try {
        attacking = false;
        stopFrames();
        if (auto clip = std::dynamic_pointer_cast<Clip>(gfx_)) clip->gotoAndStop("clear");
        Menu::hide();
        if (Context::gui) Context::gui->endAnimation();
        ResultsMenu::showResults();
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_DANGER);
    } catch (const std::exception& e) {
        Utils::logError("Attack hide fail ", e);
        removeFromParent();
    }
}

}  // namespace haldrune
