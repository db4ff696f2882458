/*
 * Runs the new-game screen in two forms: pages 1 and 2 for a first city with a new leader, page 3
 * for a city that takes over given quenlos and equipment. The ways in meet in open(), which sets
 * the random seed, draws and fills in the defaults, and has attach() put up the right page. The
 * choices live in the texts on the pages: presses change them, and continueClicked() reads them
 * back to create the fort. The leader, the start day and the lists passed in are kept as members.
 */
#include "haldrune/gui/main/StartMenu.h"

#include <algorithm>
#include <cctype>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortCreator.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/LogOverlay.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/map/Map.h"
#include "platform/display/text_field.h"
#include "platform/services/random.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using namespace platform;

namespace {

std::string lowerCase(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// testSeed is static and would otherwise carry over to whatever runs after a reset.
const platform::ResetRegistrar registered("StartMenu", [] { StartMenu::testSeed.reset(); });

const char* const CHOICES[] = {"gender", "season", "equipment", "mapsize", "difficulty"};
const std::vector<std::string> GENDER_OPTIONS{"man", "woman"};

std::shared_ptr<MainMenu> mainMenu() {
    return Context::gui ? Context::gui->guiMain->getMenu<MainMenu>() : nullptr;
}

}  // namespace

// ---- building --------------------------------------------------------------------------------------

void StartMenu::build() {
    Menu::build();
    // These lower-case names are what the page shows, and continueClicked() passes the chosen one
    // to EquipType::getTypeByName(). The options are appended, so build() must run just once per
    // object.
    for (auto& type : {EquipType::DOG_SMALL, EquipType::WRENCH, EquipType::COWBOY_HAT, EquipType::PISTOL,
                       EquipType::BINOCULARS})
        equipmentOptions.push_back(lowerCase(type->shortName()));
    for (auto& d : DifficultyManager::DIFFICULTIES)
        difficultyOptions.push_back(lowerCase(d));

    backButton_ =
        VanticButton::replaceButton(part("backButton"), call(&StartMenu::backClicked), std::string("BACK"));
    continueButton_ = VanticButton::replaceButton(part("continueButton"), call(&StartMenu::continueClicked),
                                                  std::string("CONTINUE"));
    parts_ = part<Container>("parts");
    for (int n = 1; n <= 3; ++n)
        pages_[n - 1] = parts_ ? parts_->child<Container>("part" + std::to_string(n)) : nullptr;

    // The leader's photo card, in the art's place under the portrait buttons.
    if (auto card = part<Container>("parts.part1.polaroid")) {
        auto holder = card->parent();
        // The card's place is noted before Polaroid::make() is given the card, so that the
        // polaroid can go in at the same depth. An index of -1 becomes 0 below, the bottom of the
        // holder.
        const int index = holder ? holder->getChildIndex(card.get()) : -1;
        polaroid = Polaroid::make(card, Polaroid::MODE_QUENLO);
        // Nothing to open from it before the game exists.
        polaroid->setUseHandCursor(false);
        if (holder) holder->addChildAt(polaroid, std::max(index, 0));
    }
    if (auto editor = part<Container>("parts.part1.faceEditor")) {
        // Above the card, whose picture would otherwise cover it.
        if (auto p = editor->parent()) p->raiseToTop(editor.get());
        std::weak_ptr<StartMenu> weak = std::static_pointer_cast<StartMenu>(shared_from_this());
        for (const char* label : {"hair", "face", "accessory"})
            for (bool next : {false, true}) {
                // Gives names such as "hairButtonNext" and "accessoryButtonPrev". The label is
                // copied into a string of its own because the callback outlives the loop, and
                // changeLook() picks the feature by it.
                std::string l = label;
                VanticButton::replaceButton(editor->getChildByName(l + "Button" + (next ? "Next" : "Prev")),
                                            [weak, l, next] {
                                                if (auto s = weak.lock()) s->changeLook(l, next);
                                            });
            }
    }
    // Page 1 has the leader's choices; pages 2 and 3 both have the city's, since either can be the
    // page on which the game is started.
    for (int n = 1; n <= 3; ++n) {
        if (n == 1)
            for (const char* c : {"gender", "season", "equipment"})
                wireChoice(n, c);
        else
            for (const char* c : {"mapsize", "difficulty"})
                wireChoice(n, c);
    }
    if (auto name = field(1, "leaderName")) {
        wireInput(name, 25, "a-zA-Z \"_");
        std::weak_ptr<StartMenu> weak = std::static_pointer_cast<StartMenu>(shared_from_this());
        name->addEventListener(EventType::Change, [weak](Event&) {
            if (auto s = weak.lock()) s->leaderNameChanged();
        });
    }
    for (int n : {2, 3})
        if (auto city = field(n, "cityName")) wireInput(city, 15, "a-zA-Z ");
}

void StartMenu::wireChoice(int page, const std::string& name) {
    auto c = choice(page, name);
    if (!c) return;
    c->setButtonMode(true);
    c->setUseHandCursor(true);
    // With its children left out of mouse handling, the choice takes the press as a whole, even
    // when it lands on the text inside.
    c->setMouseChildren(false);
    std::weak_ptr<StartMenu> weak = std::static_pointer_cast<StartMenu>(shared_from_this());
    // On the press, not the click, and without the wrapped buttons' sound and lock.
    c->addEventListener(EventType::MouseDown, [weak, name](Event&) {
        // The page is not passed on: pressChoice() asks page() which one is up at the time of the
        // press.
        if (auto s = weak.lock()) s->pressChoice(name);
    });
}

void StartMenu::wireInput(const std::shared_ptr<TextField>& f, int maxChars, const std::string& allowed) {
    f->setType(TextField::Type::Input);
    f->setMaxChars(maxChars);
    f->setRestrict(allowed);
    // The listener belongs to the field it refers to, so a shared pointer here would keep the
    // field alive for good.
    f->addEventListener(EventType::MouseDown, [weak = std::weak_ptr<TextField>(f)](Event&) {
        if (!Config::CLEAR_INPUT_TEXT) return;
        if (auto t = weak.lock()) t->setText("");
    });
}

// ---- parts -------------------------------------------------------------------------------------------

std::shared_ptr<Container> StartMenu::pageGfx(int n) const {
    // Pages count from 1 and the array from 0. Any other number, such as the 0 that page() returns
    // for no page, gives null, which choice() and field() pass on to their callers.
    return n >= 1 && n <= 3 ? pages_[n - 1] : nullptr;
}

std::shared_ptr<Container> StartMenu::choice(int page, const std::string& name) const {
    auto p = pageGfx(page);
    return p ? p->child<Container>(name) : nullptr;
}

std::shared_ptr<TextField> StartMenu::field(int page, const std::string& name) const {
    auto p = pageGfx(page);
    return p ? p->child<TextField>(name) : nullptr;
}

std::string StartMenu::choiceText(int page, const std::string& name) const {
    auto c = choice(page, name);
    auto t = c ? c->child<TextField>("text") : nullptr;
    return t ? t->text() : "";
}

// Reads the current page off the display tree instead of keeping a number: attach() leaves at most
// one page with a parent, so the first one found is the page that is up.
int StartMenu::page() const {
    for (int n = 1; n <= 3; ++n)
        if (pages_[n - 1] && pages_[n - 1]->parent()) return n;
    return 0;
}

// A page that is taken off is still held by pages_ and keeps its texts. continueClicked() relies
// on this when it reads the equipment from page 1 while page 2 is up.
void StartMenu::attach(int n) {
    for (int i = 1; i <= 3; ++i) {
        auto p = pageGfx(i);
        if (!p) continue;
        if (i == n && parts_) {
            p->setVisible(true);  // the art's preview hides the later pages
            parts_->addChild(p);
        } else
            p->removeFromParent();
    }
}

const std::vector<std::string>& StartMenu::optionsOf(const std::string& name) const {
    if (name == "gender") return GENDER_OPTIONS;
    if (name == "season") return seasonOptions;
    if (name == "equipment") return equipmentOptions;
    if (name == "mapsize") return mapsizeOptions;
    // Any name not tested above gets the difficulty list, so a new kind of choice needs its own
    // line here.
    return difficultyOptions;
}

// ---- option lists ------------------------------------------------------------------------------------

namespace {

// The entry `step` places away from the text, wrapping round.
std::string stepOption(const std::string& text, const std::vector<std::string>& options, int step) {
    if (options.empty()) return text;
    auto it = std::find(options.begin(), options.end(), text);
    // A text that is not in the list has no neighbours, so the first entry is given whatever the
    // step.
    if (it == options.end()) {
        Utils::log("Couldn't find existing option " + text);
        return options.front();
    }
    const auto n = static_cast<std::ptrdiff_t>(options.size());
    // The size is added before the remainder is taken because % keeps the sign in C++. With three
    // options, a step of -1 from index 0 gives (0 - 1 + 3) % 3 = 2, and a step of 1 from index 2
    // gives (2 + 1 + 3) % 3 = 0.
    return options[static_cast<size_t>(((it - options.begin()) + step + n) % n)];
}

}  // namespace

std::string StartMenu::getNextOption(const std::string& text, const std::vector<std::string>& options) {
    return stepOption(text, options, 1);
}

std::string StartMenu::getPrevOption(const std::string& text, const std::vector<std::string>& options) {
    return stepOption(text, options, -1);
}

void StartMenu::cycleOptions(const std::shared_ptr<Container>& c, const std::vector<std::string>& options) {
    auto t = c ? c->child<TextField>("text") : nullptr;
    if (t) t->setText(getNextOption(t->text(), options));
}

// ---- opening ---------------------------------------------------------------------------------------

void StartMenu::start(const std::vector<QuenloPtr>& q, const std::vector<EquipmentPtr>& e, int offset) {
    // The test seed applies to a first city only; with quenlos passed in, open() gets no seed and
    // picks one.
    open(q, e, offset, q.empty() ? testSeed : std::nullopt);
}

void StartMenu::fixTestSeed(uint32_t seed) {
    testSeed = seed;
    // Fixes the platform's unseeded draws to the same number, beside the seed that start() hands
    // to open().
    platform::Random::fixUnseeded(seed);
}

bool StartMenu::fixTestSeed(const std::string& text) {
    // Seven digits make at most 9999999, so std::stoul cannot overflow. Testing for digits first
    // also keeps out the signs and leading spaces that std::stoul would accept.
    if (text.empty() || text.size() > 7 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    const unsigned long seed = std::stoul(text);
    if (seed >= Utils::MAX_ORIGINAL_SEED) return false;
    fixTestSeed(static_cast<uint32_t>(seed));
    return true;
}

void StartMenu::startAtSeed(uint32_t seed) {
    open({}, {}, 0, seed);
}

void StartMenu::open(const std::vector<QuenloPtr>& q, const std::vector<EquipmentPtr>& e, int offset,
                     std::optional<uint32_t> seed) {
    // A list with quenlos in it is what marks a further city, here and in the choices below.
    if (!q.empty()) GameCenterManager::achieve("startedAgain");
    quenlos = q;
    equipment = e;
    // Before any draw of the screen: its draws and the city's generation
    // take the numbers that follow. The generator restarts at the seed, so
    // that the seed a game keeps is the whole of its start (without it every
    // first game after a launch would be the same city).
    if (seed)
        Utils::setOriginalRandomSeed(*seed);
    else
        Utils::pickOriginalRandomSeed();
    Utils::setCurrentRandomSeed(Utils::originalRandomSeed());
    mapsizeOptions = {Map::MAPSIZE_8x8, Map::MAPSIZE_10x10, Map::MAPSIZE_12x12};
    if (!Config::LIGHT_ANIMATIONS) mapsizeOptions.push_back(Map::MAPSIZE_16x16);
    startDay = offset;

    // A stat that is empty gives the fallback, so a player with no earlier game still gets
    // sensible defaults.
    auto stat = [](const std::string& name, const std::string& fallback) {
        auto v = Player::getStat(name);
        return Utils::isEmpty(v) ? fallback : *v;
    };
    const std::string size = Map::getMapsize(stat(Player::STAT_LAST_CITY_SIZE, Map::MAPSIZE_10x10));
    std::string difficulty =
        DifficultyManager::parseDifficulty(stat(Player::STAT_LAST_DIFFICULTY, "Pretty Easy"));
    // A further city is offered one step on from the difficulty played last.
    if (!q.empty()) difficulty = DifficultyManager::getNextDifficulty(difficulty);
    // Must match the lower-case entries of difficultyOptions; otherwise the first press would not
    // find the text and would jump to the first option.
    difficulty = lowerCase(difficulty);

    auto setChoice = [&](int page, const std::string& name, const std::string& text) {
        auto c = choice(page, name);
        if (auto t = c ? c->child<TextField>("text") : nullptr) t->setText(text);
    };
    auto setField = [&](int page, const std::string& name, const std::string& text) {
        if (auto f = field(page, name)) f->setText(text);
    };

    if (q.empty()) {
        const std::string season = stat(Player::STAT_LAST_SEASON, SEASON_SPRING);
        // Also sets startDay from the season, replacing the offset stored above, so the offset
        // counts for page 3 only.
        changeSeason(season);
        // From here on the order of the draws matters: gender, leader, equipment, city name. Each
        // takes the next numbers of the seeded generator, so moving, adding or dropping one
        // changes what a given seed leads to.
        const bool male = Utils::getRandChance(1, 2);
        newLeader(male, std::nullopt);
        setChoice(1, "gender", male ? "man" : "woman");
        // The argument of value_or is evaluated in any case, so the list must not be empty;
        // build() has filled it.
        setChoice(1, "equipment", Utils::pickRandom(equipmentOptions).value_or(equipmentOptions.front()));
        setChoice(1, "season", season);
        // Cleared once newLeader() has written the name field, so that a drawn name does not count
        // as one the player typed.
        userSetLeaderName = false;
        showLeaderOnCard();
        setField(2, "cityName", Utils::pickRandom(FortCreator::CITY_NAMES).value_or(""));
        setChoice(2, "mapsize", size);
        setChoice(2, "difficulty", difficulty);
        attach(1);
        if (backButton_) backButton_->setEnabled(true);
    } else {
        setField(3, "date", Utils::getDateString(Fort::DAY_ZERO, startDay));
        setField(3, "cityName", Utils::pickRandom(FortCreator::CITY_NAMES).value_or(""));
        setChoice(3, "mapsize", size);
        setChoice(3, "difficulty", difficulty);
        attach(3);
        // Page 3 has no page before it to return to; backClicked() ignores it as well.
        if (backButton_) backButton_->setEnabled(false);
    }
    if (auto main = mainMenu()) main->hide();
    show();
}

// ---- the leader ----------------------------------------------------------------------------------------

void StartMenu::newLeader(bool isMale, const std::optional<std::string>& name) {
    leader = QuenloManager::createAndAddQuenlo(Quenlo::SKILL_LEADING, 20, name, isMale, false);
    // A drawn name of more than 20 characters is drawn once more, while a name passed in is kept
    // at any length.
    if (!name && leader->quenloName().size() > 20)
        leader->setQuenloName(QuenloManager::getRandomName(Quenlo::SKILL_LEADING, isMale));
    if (auto f = field(1, "leaderName")) f->setText(leader->quenloName());
    showLeaderOnCard();
}

void StartMenu::showLeaderOnCard() {
    if (polaroid && leader) polaroid->setQuenlo(leader);
}

void StartMenu::leaderNameChanged() {
    userSetLeaderName = true;
    auto f = field(1, "leaderName");
    if (!f || !leader) return;
    const std::string text = f->text();
    // While the field is blank the leader keeps the last name, so there is a name to go on with.
    // The flag set above stays, and a change of gender then carries that name over.
    if (Utils::trimSpaces(text).empty()) return;
    leader->setQuenloName(text);
    showLeaderOnCard();
    // The hidden codes are typed as a leader's name, so the text is compared after each change, in
    // lower case.
    maybeDebug(lowerCase(text));
}

void StartMenu::changeLook(const std::string& label, bool next) {
    if (!leader) return;
    const bool m = leader->isMale;
    // The accessory is the default, and "hair" and "face" redirect both pointers. The new look is
    // written through the pointer straight into the leader, taken from the table for the leader's
    // gender.
    std::string* value = &leader->accessory;
    const std::vector<std::string>* table =
        m ? &Quenlo::ACCESSORIES_MALE_UNIQUE : &Quenlo::ACCESSORIES_FEMALE_UNIQUE;
    if (label == "hair") {
        value = &leader->hair;
        table = m ? &Quenlo::HAIR_MALE : &Quenlo::HAIR_FEMALE;
    } else if (label == "face") {
        value = &leader->face;
        table = m ? &Quenlo::FACES_MALE : &Quenlo::FACES_FEMALE;
    }
    *value = next ? getNextOption(*value, *table) : getPrevOption(*value, *table);
    showLeaderOnCard();
}

void StartMenu::changeSeason(const std::optional<std::string>& given) {
    std::string season;
    // A given season leaves the choice's text alone, and open() sets that itself. Without one, the
    // text on page 1 is moved to the next option first and then read back.
    if (given) {
        season = *given;
    } else {
        auto c = choice(1, "season");
        cycleOptions(c, seasonOptions);
        season = choiceText(1, "season");
    }
    // Stored at once rather than when the game starts, so the next first city opens with this
    // season even if the player turns back now.
    Player::setStat(Player::STAT_LAST_SEASON, season);
    if (season == SEASON_SPRING) {
        startDay = 0;
    } else if (season == SEASON_WINTER) {
        startDay = 275;
    } else {
        Utils::log("Unexpected season in StartMenu.cycleSeasons: " + season);
        startDay = 0;
    }
    // Page 1 is dated three days before page 2: winter shows day 272 here and day 275 there,
    // counted from Fort::DAY_ZERO.
    if (auto d = field(1, "date")) d->setText(Utils::getDateString(Fort::DAY_ZERO, startDay - 3));
    if (auto d = field(2, "date")) d->setText(Utils::getDateString(Fort::DAY_ZERO, startDay));
}

void StartMenu::maybeDebug(const std::string& text) {
    // The codes themselves never reach the log.
    auto refreshOptions = [] {
        if (Context::gui && Context::gui->configMenu) Context::gui->configMenu->initDebugMenu();
    };
    if (text == Config::DEBUG_CODE_ON) {
        // Set before the refresh, so that the config menu's debug part is set up with the new
        // value.
        Config::DEBUG_MODE = true;
        refreshOptions();
        Utils::log("Debug mode enabled.");
    } else if (text == Config::DEBUG_CODE_OFF) {
        Config::DEBUG_MODE = false;
        refreshOptions();
        Utils::log("Debug mode disabled.");
    } else if (text == Config::DEBUG_CODE_SHOW_LOG) {
        LogOverlay::show();
    } else if (text == Config::DEBUG_CODE_HIDE_LOG) {
        LogOverlay::hide();
    }
}

// ---- presses -------------------------------------------------------------------------------------------

void StartMenu::pressChoice(const std::string& name) {
    const int p = page();
    // The season goes its own way because the start day, both dates and the stored stat must
    // change along with the text.
    if (name == "season") {
        if (p == 1) changeSeason();
        return;
    }
    cycleOptions(choice(p, name), optionsOf(name));
    // The text has already been cycled, so it names the new gender. A new leader is created for it
    // rather than the old one changed; a name the player typed goes with it, while a drawn one is
    // drawn afresh.
    if (name == "gender" && p == 1)
        newLeader(choiceText(1, "gender") == "man",
                  userSetLeaderName && leader ? std::optional(leader->quenloName()) : std::nullopt);
}

void StartMenu::continueClicked() {
    const int p = page();
    if (p == 1) {
        attach(2);
        return;
    }
    auto cityText = [&](int n) {
        auto f = field(n, "cityName");
        return f ? f->text() : std::string();
    };
    if (p == 2) {
        // A first city gets the leader and one chosen piece of equipment, with the two lists
        // empty.
        Context::createNewFort(cityText(2), choiceText(2, "mapsize"),
                               DifficultyManager::parseDifficulty(choiceText(2, "difficulty")), leader,
                               EquipType::getTypeByName(choiceText(1, "equipment")), {}, {}, startDay);
    } else if (p == 3) {
        // A further city gets no leader and no chosen equipment; the quenlos and equipment given
        // to open() go in instead.
        Context::createNewFort(cityText(3), choiceText(3, "mapsize"),
                               DifficultyManager::parseDifficulty(choiceText(3, "difficulty")), nullptr,
                               nullptr, quenlos, equipment, startDay);
    }
}

void StartMenu::backClicked() {
    if (page() == 2) {
        attach(1);
        return;
    }
    if (page() == 3) return;
    // From page 1 this leads back to the title. No hide() is needed here, since MainMenu::show()
    // hides the main screens first.
    if (auto main = mainMenu()) main->show();
}

}  // namespace haldrune
