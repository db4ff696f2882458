/*
 * Holds the fixed set of tutorial messages as static objects, with a lookup by title and a release
 * of their pictures. The title, text, picture id and caption of a message are constant once it is
 * built; the picture pointer is the one part that changes later. Lookup and release both walk the
 * list from TUTORIALS(), so a message missing from that list is neither found by title nor made to
 * let go of its picture. During static initialization a registrar hands reset() to the platform's
 * registry.
 */
#include "haldrune/gui/TutorialMessage.h"

#include "haldrune/Utils.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using M = TutorialMessage;

// Each argument is taken by value and moved into its member; inside the brackets the name means
// the parameter, not the member it hides. A message given no picture id or caption keeps both as
// nullopt, and picture starts out null.
M::TutorialMessage(std::string title, std::string text, std::optional<std::string> pictureId,
                   std::optional<std::string> caption)
    : title(std::move(title)),
      text(std::move(text)),
      pictureId(std::move(pictureId)),
      caption(std::move(caption)) {}

// The messages, in the order the tutorial counts them.
M M::TUTORIAL_WELCOME(
    "Welcome",
    "Welcome to what is left of [CityName]. The [numQuenlos] of us hold four buildings in the "
    "middle of the city. Food is short, and these walls will not hold for ever.",
    "welcome", "Our Home Base");
// Without a picture id or a caption, this message has only its title and text to show.
M M::TUTORIAL_MAP(
    "The Map",
    "Drag the map to look around. To win, reclaim [completionGoal] of the darker buildings. Tap a "
    "building to see what is inside it.");
M M::TUTORIAL_ENDTURN(
    "Ending the Day",
    "When everyone has something to do, press END DAY at the top. Then hope that no zombies "
    "get over the walls tonight.",
    "endday", "End Day Button");
M M::TUTORIAL_IDLE("Idle Survivors",
                   "Survivors who stay idle guard the fort, but most of them should be kept busy.", "idle",
                   "A Scavenging Mission");
M M::TUTORIAL_DANGER(
    "Danger",
    "Attacks come without warning. The percentage at the top is the chance that tonight we lose "
    "a building or someone gets hurt. Keep enough defenders at home.",
    "danger", "Danger Symbol");
// Has the same title as TUTORIAL_DANGER, so wherever titles are the key the two count as one: with
// "Danger" in the seen list, both are seen. Code that wants this text must use this object, since
// a lookup by title gives the other one.
M M::TUTORIAL_DANGER_HIGH(
    "Danger",
    "The fort is in great danger tonight. Do you really want to end the day like this? Keep "
    "your strongest fighters at home.",
    "danger", "Danger Symbol");
M M::TUTORIAL_WINNING(
    "Winning",
    "Reclaim [completionGoal] buildings, city hall among them, to win. There are other, secret "
    "ways to win as well.",
    "winning", "Buildings / Our Goal");
// The percent sign stands outside the placeholder, so the value filled in has to be a bare number:
// 72 reads as "72% now".
M M::TUTORIAL_MORALE(
    "Morale",
    "The new face at the top shows how happy everyone is: [morale]% now. Below 30% people may "
    "refuse to work, or worse. Churches and bars help.",
    "morale", "Our Happiness Level");
M M::TUTORIAL_MISSION(
    "Missions",
    "Skills decide how a mission goes. The best person for it is picked already; tap names to "
    "change the team.",
    "skills", "Mad Skillz");
M M::TUTORIAL_EQUIPMENT(
    "Equipment",
    "Each survivor can hold one item, which raises their skills. Tap the picture of a found "
    "item to choose who gets it.",
    "equipment", "Man's best friend");
M M::TUTORIAL_MISSION_DANGER(
    "Mission Danger",
    "Start a mission this dangerous? Danger is the chance that someone comes back hurt, "
    "or does not come back at all. Send an extra fighter along.",
    "missiondanger", "Mission Danger");
M M::TUTORIAL_SCOUTING(
    "Scouting",
    "We know nothing about buildings that have not been scouted, and they are more dangerous. "
    "Scout them first.");
M M::TUTORIAL_RECRUIT("Recruiting",
                      "Survivors are hiding in this building. A recruiting mission can win them over; high "
                      "leadership helps.",
                      "recruit", "We're Not Alone");
M M::TUTORIAL_SCAVENGING(
    "Scavenging",
    "Scavenging brings back food and sometimes items. Reclaiming a building with food in it "
    "takes half of what is there.",
    "scavenging", "Well-stocked Shelves");
M M::TUTORIAL_KILLING(
    "Killing Zombies",
    "The zombies here must be killed before this building can be reclaimed. Every one killed "
    "is one fewer at the walls tonight.",
    "killzombies", "Not Safe Enough");
M M::TUTORIAL_FORTIFYING(
    "Fortifying",
    "This building is next to the fort and free of zombies: a reclaiming mission can wall it "
    "in.");
M M::TUTORIAL_DEFENSES(
    "Defenses",
    "Idle survivors defend the fort. A guard post here keeps some of them on the walls for "
    "good.");
M M::TUTORIAL_USELESS_SQUARE(
    "Useless Buildings",
    "This reclaimed building is no use to us as it is, but a good enough builder can turn "
    "it into something better.",
    "useless", "Useless Parking Lot");
M M::TUTORIAL_FARM(
    "Farms",
    "Each farm inside the walls grows [numFoodPerFarm] food a day. We have [numFood] rations in "
    "store, and everyone eats one a day.",
    "food", "Food (Loss per turn)");
M M::TUTORIAL_HOUSES(
    "Houses",
    "Suburbs and apartments house [numQuenlosPerSuburb] people each. Without room, nobody new can "
    "be recruited.",
    "houses", "Survivors / Houses");
M M::TUTORIAL_TECH("Research", "Laboratories run research. Research that is cancelled keeps its progress.");
// Repeats the picture id and caption of TUTORIAL_FARM, so a picture id does not identify a single
// message.
M M::TUTORIAL_STARVATION(
    "Starvation",
    "We have run out of food, and everyone is upset. People may stop working, leave or die. "
    "Scavenge, or reclaim a farm.",
    "food", "Food (Loss per turn)");
M M::TUTORIAL_HURT(
    "Injury and Death",
    "People get hurt, and people die. The injured need 3 days to recover, fewer in a hospital.", "hurt",
    "Just a Flesh Wound");
M M::TUTORIAL_WINTER(
    "Winter", "This game started in winter, which is harder: farms grow nothing, so scavenge and hunt.");

// A new message has to be added here as well as declared and defined. The order matters where
// titles repeat, because the lookup stops at the first match.
const std::vector<M*>& M::TUTORIALS() {
    // Built on the first call and then kept. It stores only addresses, which are valid even before
    // the messages are constructed, so the list itself does not depend on the order of static
    // initialization.
    static const std::vector<M*> all = {
        &TUTORIAL_WELCOME,        &TUTORIAL_MAP,
        &TUTORIAL_ENDTURN,        &TUTORIAL_IDLE,
        &TUTORIAL_DANGER,         &TUTORIAL_DANGER_HIGH,
        &TUTORIAL_WINNING,        &TUTORIAL_MORALE,
        &TUTORIAL_MISSION,        &TUTORIAL_EQUIPMENT,
        &TUTORIAL_MISSION_DANGER, &TUTORIAL_SCOUTING,
        &TUTORIAL_RECRUIT,        &TUTORIAL_SCAVENGING,
        &TUTORIAL_KILLING,        &TUTORIAL_FORTIFYING,
        &TUTORIAL_DEFENSES,       &TUTORIAL_USELESS_SQUARE,
        &TUTORIAL_FARM,           &TUTORIAL_HOUSES,
        &TUTORIAL_TECH,           &TUTORIAL_STARVATION,
        &TUTORIAL_HURT,           &TUTORIAL_WINTER,
    };
    return all;
}

// Compares whole titles, case included, from the front of the list. "Danger" therefore gives
// TUTORIAL_DANGER and never TUTORIAL_DANGER_HIGH. An unknown title gives null, which callers must
// check before use.
M* M::getByTitle(const std::string& title) {
    for (auto* m : TUTORIALS())
        if (m->title == title) return m;
    Utils::logError("Couldn't find tut message by title:", title);
    return nullptr;
}

// Drops only each message's own reference to its picture; the constant texts stay, so the messages
// remain usable and can be given pictures again. A message without a picture is unaffected.
void M::reset() {
    for (auto* m : TUTORIALS())
        m->picture.reset();
}

namespace {
// Nothing reads this object: constructing it is what registers reset().
const platform::ResetRegistrar registered("TutorialMessage", &TutorialMessage::reset);
}  // namespace

}  // namespace haldrune
