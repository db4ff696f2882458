// The name tables survivors are named from. Every entry is short enough that
// any name built from them stays within QuenloManager::MAX_NAME_LENGTH.
#include "haldrune/fort/QuenloManager.h"

namespace haldrune {

// The nine entries at the end, from Sawick to Maid, also stand near the start. There are 191
// entries, so an even draw gives each of the nine 2 chances in 191, against 1 for an entry listed
// once. Deleting the second run changes those odds. No entry is longer than 7 letters, and a new
// one must stay within that: 7 here, 8 for a nickname and 6 for a last name already use 21 of the
// 25 characters.
const std::vector<std::string> QuenloManager::MALE_FIRST_NAMES = {
    "Carmus",  "Thorn",   "Alurick", "Coron",   "Drever",  "Sawick",  "Regan",   "Sirt",    "Stuk",
    "Wamus",   "Rist",    "Bred",    "Kargan",  "Maid",    "Brox",    "Stuwick", "Alonor",  "Telnor",
    "Saimus",  "Arix",    "Warn",    "Curt",    "Alast",   "Edamus",  "Vairt",   "Diver",   "Varbert",
    "Orolan",  "Drelgan", "Hinor",   "Fenorn",  "Helan",   "Arik",    "Stard",   "Leld",    "Mourick",
    "Nudell",  "Dirt",    "Hox",     "Vem",     "Zobert",  "Brewick", "Stelnor", "Caix",    "Mainor",
    "Mason",   "Fenawin", "Orard",   "Stex",    "Cailan",  "Edon",    "Rulan",   "Oraigan", "Wouver",
    "Waist",   "Araison", "Drourt",  "Grenwin", "Kix",     "Thigan",  "Stennor", "Kawick",  "Horn",
    "Card",    "Corust",  "Zord",    "Kend",    "Loum",    "Fenaist", "Bolan",   "Sim",     "Lon",
    "Arawick", "Zigan",   "Thawick", "Arorver", "Gem",     "Venson",  "Dounor",  "Marlan",  "Thouwin",
    "Zowin",   "Alelgan", "Thorton", "Tarson",  "Lorrick", "Coran",   "Jailan",  "Muwin",   "Pelton",
    "Hewin",   "Bulan",   "Stenmus", "Coraver", "Renver",  "Cuver",   "Zawick",  "Tax",     "Vouton",
    "Soton",   "Rewick",  "Barwin",  "Corast",  "Murick",  "Mest",    "Morick",  "Oroud",   "Karrick",
    "Dairick", "Gek",     "Lest",    "Corav",   "Penver",  "Delan",   "Mod",     "Edenver", "Arun",
    "Ulid",    "Belmond", "Bibert",  "Nen",     "Bruv",    "Memus",   "Waigan",  "Kiwick",  "Delwin",
    "Dowin",   "Baric",   "Helwin",  "Stenn",   "Parmond", "Edek",    "Celd",    "Bairt",   "Poun",
    "Grenver", "Gox",     "Bouson",  "Lowick",  "Edoton",  "Wuver",   "Porton",  "Thorgan", "Orumus",
    "Thiton",  "Alogan",  "Edoud",   "Wudell",  "Oram",    "Bust",    "Joudell", "Mord",    "Alowick",
    "Kenlan",  "Alodell", "Grad",    "Rarwick", "Part",    "Arennor", "Dred",    "Brark",   "Houwin",
    "Alard",   "Cover",   "Zumus",   "Zerick",  "Arobert", "Ararmus", "Souton",  "Belan",   "Edalan",
    "Tilan",   "Tain",    "Zaim",    "Melmus",  "Sorton",  "Brorver", "Darick",  "Warick",  "Brorgan",
    "Alarwin", "Goum",    "Sawick",  "Regan",   "Sirt",    "Stuk",    "Wamus",   "Rist",    "Bred",
    "Kargan",  "Maid",
};

// Weighted like the male table: the six names from Linassa to Caesa appear in the first row and
// again at the end, so an even draw over the 145 entries gives each of them 2 chances in 145. The
// longest entries have 7 letters, the same bound as for male names, so the length sum holds for
// both genders.
const std::vector<std::string> QuenloManager::FEMALE_FIRST_NAMES = {
    "Ceisa",   "Aelaly",  "Melaca",  "Linassa", "Moralla", "Noralyn", "Tinadia", "Alinaca", "Caesa",
    "Yelie",   "Evaevie", "Harilie", "Paridia", "Ciana",   "Eloraca", "Civie",   "Elarin",  "Sinaly",
    "Minana",  "Gaca",    "Aleissa", "Jolyn",   "Parin",   "Kemae",   "Warilla", "Veinne",  "Yoraly",
    "Oririn",  "Orarina", "Mielyn",  "Watte",   "Bianne",  "Ceolie",  "Tiassa",  "Yaerin",  "Mionne",
    "Rarisa",  "Helassa", "Yaessa",  "Peladia", "Kora",    "Wiadia",  "Mimae",   "Zeilla",  "Davie",
    "Aica",    "Briesa",  "Orovie",  "Hosa",    "Maette",  "Porana",  "Torana",  "Aoranne", "Pinalie",
    "Helarin", "Yinavie", "Weisa",   "Welasa",  "Viana",   "Kily",    "Relavie", "Raerin",  "Zalyn",
    "Zaerin",  "Sesa",    "Velarin", "Cosa",    "Ceette",  "Nariwen", "Orossa",  "Tica",    "Alaly",
    "Tebeth",  "Rinana",  "Loraly",  "Sabeth",  "Leimae",  "Eliarin", "Aleisa",  "Ceca",    "Reinne",
    "Kinatte", "Ceavie",  "Tiatte",  "Hara",    "Ziaca",   "Zidia",   "Raevie",  "Binassa", "Helaca",
    "Ainadia", "Isoraca", "Dialy",   "Caerin",  "Rebeth",  "Ceora",   "Yassa",   "Woca",    "Terin",
    "Basa",    "Rolie",   "Deirin",  "Oremae",  "Ceilyn",  "Ceella",  "Sarilyn", "Naevie",  "Gorana",
    "Lelamae", "Maca",    "Latte",   "Larinne", "Yelalie", "Evaeca",  "Zeitte",  "Waelyn",  "Vorassa",
    "Tolla",   "Caella",  "Aelarin", "Yana",    "Aoralie", "Selara",  "Evelie",  "Seirin",  "Aibeth",
    "Mely",    "Jiara",   "Giara",   "Zivie",   "Sobeth",  "Ratte",   "Eloraly", "Isedia",  "Ororana",
    "Cira",    "Celalie", "Aliassa", "Brioly",  "Linassa", "Moralla", "Noralyn", "Tinadia", "Alinaca",
    "Caesa",
};

// The last 25 entries, from Grayss to Lolry, repeat a run that starts in the second row. With 208
// entries an even draw gives each of these 2 chances in 208, or 1 in 104. The bound here is 6
// letters, one less than for first names; a last name of 7 beside the longest first name and
// nickname would leave only 3 characters for what joins them.
const std::vector<std::string> QuenloManager::LAST_NAMES = {
    "Pard",   "Wrock",  "Soley",  "Kaywes", "Wreft",  "Crarne", "Qett",   "Kard",   "Wragg",  "Siss",
    "Grayss", "Skand",  "Lugg",   "Nill",   "Qurton", "Sodge",  "Wurton", "Grird",  "Blane",  "Beby",
    "Oakix",  "Luby",   "Lalk",   "Rax",    "Fall",   "Griley", "Yard",   "Teby",   "Cune",   "Moll",
    "Blolx",  "Graymp", "Oakarx", "Rift",   "Lolry",  "Lax",    "Parx",   "Varley", "Hadge",  "Biby",
    "Cowry",  "Pind",   "Mogg",   "Surton", "Luft",   "Poton",  "Kaley",  "Feromp", "Tritt",  "Trarx",
    "Farton", "Ferish", "Sutt",   "Meley",  "Mayby",  "Ferott", "Bane",   "Very",   "Darwes", "Triwes",
    "Zind",   "Dayrn",  "Cix",    "Bleby",  "Tridge", "Lelk",   "Ashand", "Blesh",  "Skemp",  "Griss",
    "Skayss", "Witt",   "Yayrn",  "Gamp",   "Skump",  "Vord",   "Wurne",  "Sarn",   "Gruby",  "Saby",
    "Pawes",  "Blone",  "Lowley", "Sane",   "Pruss",  "Vex",    "Priley", "Hend",   "Bligg",  "Nurn",
    "Gush",   "Yaygg",  "Qolry",  "Sayley", "Qiley",  "Zuwes",  "Rolwes", "Rurby",  "Yond",   "Bayley",
    "Blox",   "Trosh",  "Prulk",  "Foton",  "Migg",   "Fuwes",  "Grawes", "Sirn",   "Lodge",  "Turby",
    "Ashimp", "Waynd",  "Tayll",  "Hosh",   "Skosh",  "Bayrd",  "Mock",   "Raydge", "Wruwes", "Skogg",
    "Wriwes", "Voll",   "Nowley", "Yolby",  "Yaysh",  "Grirn",  "Cilk",   "Feresh", "Lurley", "Blurd",
    "Ress",   "Oakemp", "Vane",   "Wawes",  "Bleck",  "Yamp",   "Pruton", "Mern",   "Lirn",   "Puwes",
    "Russ",   "Vayne",  "Towx",   "Cory",   "Blutt",  "Karx",   "Yeck",   "Gaytt",  "Wick",   "Noley",
    "Kuby",   "Colby",  "Skayll", "Skeley", "Blegg",  "Taywes", "Welk",   "Qall",   "Nedge",  "Leck",
    "Varn",   "Sune",   "Grutt",  "Sayne",  "Dalk",   "Cack",   "Traylk", "Paton",  "Traynd", "Bory",
    "Oakord", "Oakump", "Oakuby", "Relk",   "Tolley", "Grurry", "Mowton", "Presh",  "Qiry",   "Nolne",
    "Curne",  "Push",   "Dogg",   "Grayss", "Skand",  "Lugg",   "Nill",   "Qurton", "Sodge",  "Wurton",
    "Grird",  "Blane",  "Beby",   "Oakix",  "Luby",   "Lalk",   "Rax",    "Fall",   "Griley", "Yard",
    "Teby",   "Cune",   "Moll",   "Blolx",  "Graymp", "Oakarx", "Rift",   "Lolry",
};

// Every fifth entry starts with "The" and so contains a space. Code that needs the parts of a full
// name can't get them by splitting on spaces, since one nickname may give two pieces. The space
// counts towards the length: "The Mole" takes 8 characters, which is the most any entry here uses.
const std::vector<std::string> QuenloManager::NICK_NAMES = {
    "Ace",      "Bones",    "Brick",    "Buzz",     "The Mole", "Chip",    "Cinder",   "Clank",    "Crow",
    "The Owl",  "Dice",     "Dingo",    "Dusty",    "Echo",     "The Ox",  "Fang",     "Flint",    "Fuse",
    "Gator",    "The Fox",  "Gravel",   "Grit",     "Hatch",    "Hex",     "The Eel",  "Hook",     "Jinx",
    "Kettle",   "Knuckle",  "The Cook", "Lucky",    "Moose",    "Mudd",    "Nails",    "The Kid",  "Needle",
    "Noodle",   "Pinch",    "Pogo",     "The Monk", "Rascal",   "Rebel",   "Rook",     "Scrap",    "The Duke",
    "Shiv",     "Skids",    "Slick",    "Smudge",   "The Rat",  "Snoop",   "Socks",    "Spanner",  "Sparky",
    "The Bat",  "Spud",     "Squeak",   "Static",   "Sticks",   "The Yak", "Stitch",   "Tater",    "Tinker",
    "Torch",    "The Bear", "Tumbles",  "Turbo",    "Twitch",   "Wheels",  "The Wolf", "Whisper",  "Wiggles",
    "Zippo",    "Banjo",    "The Hawk", "Blaze",    "Boomer",   "Bucket",  "Buttons",  "The Crab", "Cactus",
    "Candle",   "Cricket",  "Doodle",   "The Goat", "Dozer",    "Gizmo",   "Goose",    "Grubby",   "The Mule",
    "Gumbo",    "Hambone",  "Jelly",    "Jumbo",    "The Toad", "Ladle",   "Marbles",  "Mopsy",    "Nutmeg",
    "The Fist", "Pebble",   "Pretzel",  "Ripley",   "Sawdust",  "The Axe", "Shady",    "Skillet",  "Sprout",
    "Tadpole",  "The Saw",  "Tonic",    "Wrinkle",  "Yodel",    "Zesty",   "The Pipe", "Crumbs",   "Taffy",
    "Pinwheel", "Marmot",   "The Nose", "Rivets",   "Sludge",   "Gristle", "Pocket",   "The Beak", "Kipper",
};

// Bullet is both the first and the last entry, so an even draw over the 39 entries picks it 2
// times in 39. The bound is 8 characters, as in the general table, reached by Shrapnel, Ironside,
// Buckshot and The Wall, so either table can supply the nickname without changing the length sum.
const std::vector<std::string> QuenloManager::SOLDIER_NICK_NAMES = {
    "Bullet",   "Trigger", "Ammo",     "Grenade", "Rifle",   "Sniper",   "Gunny",    "Tank",
    "Bunker",   "Mortar",  "Recon",    "Flak",    "Blitz",   "Salvo",    "Shrapnel", "Bayonet",
    "Rocket",   "Havoc",   "Riot",     "Boots",   "Medal",   "Tracer",   "Rampage",  "Brass",
    "Ironside", "Warpath", "Buckshot", "Kaboom",  "Crusher", "Breach",   "Dagger",   "Hammer",
    "Striker",  "Bulldog", "Deadeye",  "Foxhole", "Stomper", "The Wall", "Bullet",
};

// Ten entries with no repeats, so an even draw gives each 1 chance in 10. The longest, Egghead,
// has 7 letters, one below the nickname bound.
const std::vector<std::string> QuenloManager::SCIENTIST_NICK_NAMES = {
    "Brains", "Beaker", "Egghead", "Gadget", "Boffin", "Quark", "Atom", "Flask", "Widget", "Helix",
};

// Eight entries with no repeats, 1 chance in 8 each on an even draw. One-Eye has a hyphen and The
// Eye a space, so a nickname is not always letters only.
const std::vector<std::string> QuenloManager::EYELESS_NICK_NAMES = {
    "One-Eye", "Patch", "Squint", "Cyclops", "Winky", "Blinky", "The Eye", "Peeper",
};

// These entries fill the place of a first name and keep its bound of 7 letters. They are also
// copied into TITLE_NAMES below, so an entry added here becomes a title there too.
const std::vector<std::string> QuenloManager::MALE_LEADER_FIRST_NAMES = {
    "Mister", "Sir",    "Boss",   "Chief",  "Elder",  "Lord",  "Mayor",
    "Judge",  "Pastor", "Father", "Warden", "Master", "Baron", "Deacon",
};

// Duchess sets the length here at 7 letters, the most a first name may take if the longest
// nickname and last name are still to fit.
const std::vector<std::string> QuenloManager::FEMALE_LEADER_FIRST_NAMES = {
    "Miss", "Madam", "Dame", "Lady", "Mother", "Sister", "Matron", "Duchess", "Auntie", "Granny", "Abbess",
};

// Not only ranks: Brutus, Rocco and Dutch are plain names, yet they reach TITLE_NAMES with the
// rest. A test against that list therefore counts them as titles.
const std::vector<std::string> QuenloManager::MALE_SOLDIER_FIRST_NAMES = {
    "Sarge",  "Major", "Private", "Captain", "Colonel", "Gunner",
    "Ranger", "Cadet", "Brutus",  "Rocco",   "Dutch",
};

// Seven entries, none shared with the male soldier list, so a first name from either soldier table
// shows which of the two it came from.
const std::vector<std::string> QuenloManager::FEMALE_SOLDIER_FIRST_NAMES = {
    "Ensign", "Trooper", "Marshal", "Medic", "Scout", "Lance", "Airman",
};

// Dr. and Prof. include their full stop. A comparison with these entries must keep it, or the
// short forms won't match.
const std::vector<std::string> QuenloManager::MALE_SCIENTIST_FIRST_NAMES = {
    "Doctor",
    "Dr.",
    "Prof.",
    "Provost",
};

// Doc is also the beginning of Docent and of Doctor in the male list. Compare whole first names
// with these entries, because a test on the opening letters would confuse the three.
const std::vector<std::string> QuenloManager::FEMALE_SCIENTIST_FIRST_NAMES = {
    "Doc", "Docent", "Reader", "Dean", "Tutor",
};

// Must stay below the six lists it reads. Variables in one source file are initialized in the
// order they are defined, so higher up it would read lists that are not yet built. Across source
// files that order is not fixed, so another file's static initializer must not rely on any of
// these tables being filled.
const std::vector<std::string> QuenloManager::TITLE_NAMES = [] {
    // Ends with 52 entries: 14 and 11 for leaders, 11 and 7 for soldiers, 4 and 5 for scientists,
    // in that order.
    std::vector<std::string> all;
    // Loops over pointers, so the lists themselves are not copied, only their strings into the
    // result. A new title table must be added here by hand, or its entries won't count as titles.
    for (auto* list :
         {&MALE_LEADER_FIRST_NAMES, &FEMALE_LEADER_FIRST_NAMES, &MALE_SOLDIER_FIRST_NAMES,
          &FEMALE_SOLDIER_FIRST_NAMES, &MALE_SCIENTIST_FIRST_NAMES, &FEMALE_SCIENTIST_FIRST_NAMES})
        all.insert(all.end(), list->begin(), list->end());
    // The lambda is called once, on the spot, which lets the finished list be const. Later changes
    // to its sources would not reach it, but they are const too.
    return all;
}();

}  // namespace haldrune
