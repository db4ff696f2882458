// The art of the start-up screens: every name, label and field that the
// splash, the fade, the notice and the out-of-game screens rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";
// The design area. It is used in both directions: backgrounds and veils must cover it, while menu
// parts must lie within it.
constexpr Rect kScreen{0, 0, 1024, 600};

// The library is process-wide and the game loads the whole directory only into
// an empty one, so an empty library gets the whole directory here too; files
// are read once, whichever test comes first.
void loadStartupArt() {
    struct File {
        // Pairs an art file with one class that is expected to come from it; the presence of that
        // class decides whether the file is loaded.
        const char* name;
        const char* cls;
    };
    auto& lib = ArtLibrary::instance();
    if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
    for (File f :
         {File{"splash.svg", "GfxSplash"}, File{"gui.svg", "GfxGui"}, File{"main_menu.svg", "GfxMainMenu"}}) {
        auto path = kArtDir / f.name;
        if (!lib.has(f.cls)) lib.loadFile(path);
        std::error_code ec;
        // Compares the files themselves and not the spelling of the paths, so a relative and an
        // absolute path to one file match. With the error code overload a nonexistent file gives
        // false, and so a normal test failure, instead of an exception.
        ASSERT_TRUE(std::filesystem::equivalent(lib.fileOf(f.cls), path, ec))
            << f.cls << " comes from somewhere else than " << path;
    }
}

// Prepares the library before each test. A failed ASSERT inside loadStartupArt returns only from
// that function, but gtest records it as fatal during SetUp and so skips the test body.
class StartupArt : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            loadStartupArt();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    // The screens here are animated, so the result is a Clip with frames and labels, where a plain
    // container would not do.
    static ClipPtr make(const char* cls) { return as<Clip>(ArtLibrary::instance().create(cls)); }
};

// Shared edges count as inside, so a rectangle lies inside itself. The argument order matters:
// inside(part, kScreen) asks whether a part fits, inside(kScreen, part) whether it covers the
// screen.
bool inside(const Rect& r, const Rect& outer) {
    return r.x >= outer.x && r.y >= outer.y && r.right() <= outer.right() && r.bottom() <= outer.bottom();
}

// Keeps child order and duplicates, so a comparison with a fixed list checks the stacking order as
// well as the names.
std::vector<std::string> childNames(const Container& c) {
    std::vector<std::string> names;
    for (auto& ch : c.children())
        names.push_back(ch->name());
    return names;
}

// Up, over and down looks of their own, each holding a `caption` field, and a
// hit look; or, for a picture button, at least an up and a hit look.
void expectButton(const DisplayObjectPtr& o, bool captioned) {
    auto b = as<SimpleButton>(o);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->upState(), nullptr);
    EXPECT_NE(b->hitTestState(), nullptr);
    if (!captioned) return;
    std::vector<DisplayObjectPtr> looks{b->upState(), b->overState(), b->downState()};
    // The up look was asserted above; these two must exist before the comparison, or two absent
    // looks would merely show up as equal.
    ASSERT_TRUE(looks[1] && looks[2]);
    // Compares pointers, so one object used for two looks fails even though it would draw
    // correctly.
    EXPECT_TRUE(looks[0] != looks[1] && looks[1] != looks[2] && looks[0] != looks[2]);
    for (auto& look : looks) {
        auto c = as<Container>(look);
        ASSERT_NE(c, nullptr);
        auto caption = c->child<TextField>("caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->defaultTextFormat().align, TextFormat::Align::Center);
    }
}

// The strongest veil over the whole screen on the clip's current frame: the
// alpha of the most opaque child whose bounds cover the design area.
double veilAlpha(const Clip& fade) {
    double a = 0;
    for (auto& ch : fade.children()) {
        Rect r = ch->getBounds(&fade);
        // Takes the strongest single child and does not blend: veils of 0.5 and 0.3 together give
        // 0.5. A child that leaves any strip of the screen uncovered is ignored, and with no full
        // cover the result is 0.
        if (ch->visible() && inside(kScreen, r)) a = std::max(a, ch->alpha());
    }
    return a;
}

TEST_F(StartupArt, SplashIsCentredOnItsOrigin) {
    auto splash = make("GfxSplash");
    ASSERT_NE(splash, nullptr);
    Rect r = splash->getBounds(splash.get());
    // The centre is the left edge plus half the width: x -199 with width 400 gives 1, within the
    // tolerance of 2. The bounds are in the splash's own space, so this tests its origin and not
    // its place on the stage.
    EXPECT_NEAR(r.x + r.width / 2, 0, 2);
    EXPECT_NEAR(r.y + r.height / 2, 0, 2);
    EXPECT_GE(r.width, 300);
    EXPECT_LE(r.width, kScreen.width);
    EXPECT_LE(r.height, kScreen.height);
}

TEST_F(StartupArt, GuiHasEveryScreenAndTheNotice) {
    auto gui = make("GfxGui");
    ASSERT_NE(gui, nullptr);
    const std::vector<std::string> screens{"scoreMenu",  "fadeoutMenu",   "noticeMenu",       "configMenu",
                                           "squareMenu", "missionMenu",   "quenlosMenu",      "resultsMenu",
                                           "statsMenu",  "equipmentMenu", "quenloEditorMenu", "topControls"};
    // The whole list must match in order, so adding, removing or restacking a screen in the art
    // means changing this list too.
    EXPECT_EQ(childNames(*gui), screens);
    for (auto& ch : gui->children()) {
        SCOPED_TRACE(ch->name());
        EXPECT_EQ(ch->kind(), DisplayKind::Clip);
    }

    auto notice = gui->child<Clip>("noticeMenu");
    ASSERT_NE(notice, nullptr);
    Rect r = notice->getBounds(gui.get());
    // 512 and 300 are half the design width and height. The bounds are taken in the gui's space,
    // so here the notice's placement counts, with 8 units of play.
    EXPECT_NEAR(r.x + r.width / 2, 512, 8);
    EXPECT_NEAR(r.y + r.height / 2, 300, 8);
    auto details = notice->child<TextField>("details");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->multiline());
    EXPECT_TRUE(details->wordWrap());
    // The field must be plain text, so characters such as < in a message are not read as markup.
    EXPECT_FALSE(details->isHtml());
    EXPECT_EQ(details->type(), TextField::Type::Dynamic);
    SCOPED_TRACE("okayButton");
    expectButton(notice->getChildByName("okayButton"), true);
}

TEST_F(StartupArt, FadeCoversTheScreenAroundItsMidpoint) {
    auto gui = make("GfxGui");
    ASSERT_NE(gui, nullptr);
    auto fade = gui->child<Clip>("fadeoutMenu");
    ASSERT_NE(fade, nullptr);
    // Listed in timeline order; the loop compares each label with the one before it, so the order
    // of this array is part of the test.
    const char* order[] = {"start", "lightStart", "midpoint", "lightEnd", "end"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(order[i]);
        // Asserted before the frames are compared, because the number returned for an unknown
        // label would make the order check meaningless.
        ASSERT_GE(fade->frameOf(order[i]), 1);
        if (i > 0) {
            EXPECT_LT(fade->frameOf(order[i - 1]), fade->frameOf(order[i]));
        }
    }
    const int start = fade->frameOf("start"), mid = fade->frameOf("midpoint"), end = fade->frameOf("end");
    // With midpoint on frame 10, lightEnd may come on frame 12 at the earliest. That leaves frames
    // 10 and 11 for the midpoint section, the same two that must be fully opaque below.
    EXPECT_GE(fade->frameOf("lightEnd") - mid, 2);  // the midpoint section
    EXPECT_EQ(end, fade->totalFrames());

    // Both runs stop on their last label and never loop back over the screen.
    for (const char* from : {"start", "lightStart"}) {
        SCOPED_TRACE(from);
        fade->gotoAndPlay(from);
        // Twice the clip's length is enough to reach the end from either label and then run on. A
        // clip that wrapped round would still be playing after that, which the two checks below
        // rule out.
        for (int i = 0; i < 2 * fade->totalFrames(); ++i)
            fade->advanceFrame();
        EXPECT_EQ(fade->currentFrame(), end);
        EXPECT_FALSE(fade->isPlaying());
    }

    // Clicks land on it everywhere, on every frame; the veil rises to fully
    // opaque at the midpoint, stays for two frames at least, and clears again.
    const Point probes[] = {{1, 1}, {1022, 1}, {512, 300}, {1, 598}, {1022, 598}};
    double last = 0;
    for (int f = 1; f <= end; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // Stops on each frame in turn, so the veil is measured frame by frame without depending on
        // playback or on stops in the timeline.
        fade->gotoAndStop(f);
        for (Point p : probes)
            EXPECT_TRUE(fade->hitTestPoint(p)) << p.x << "," << p.y;
        double a = veilAlpha(*fade);
        if (f == start || f == end) {
            EXPECT_EQ(a, 0);
        }
        // Take start 1 and midpoint 10: frames 2 to 10 may not get lighter, 10 and 11 must be
        // exactly 1, and from 12 on the veil may not get darker. Equal neighbours are allowed, so
        // the fade can hold a level.
        if (f > start && f <= mid) {
            EXPECT_GE(a, last);
        }
        if (f == mid || f == mid + 1) {
            EXPECT_EQ(a, 1);
        }
        if (f > mid + 1) {
            EXPECT_LE(a, last);
        }
        // Updated on every frame, including those that no rule covers, so each comparison is with
        // the frame directly before.
        last = a;
    }
}

TEST_F(StartupArt, MainMenuScreensAndTheirParts) {
    auto art = make("GfxMainMenu");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(childNames(*art), (std::vector<std::string>{"cityBg", "splashMenu", "mainMenu", "loadMenu",
                                                          "startMenu", "creditsMenu"}));
    EXPECT_EQ(art->getChildByName("cityBg")->kind(), DisplayKind::Container);
    Rect bg = art->getChildByName("cityBg")->getBounds(art.get());
    // The arguments are reversed compared with the parts below: here the screen must lie inside
    // the background, leaving no bare edge.
    EXPECT_TRUE(inside(kScreen, bg)) << bg.toString();

    // Says which check of the switch below a path gets. Captioned and Picture are both buttons and
    // differ only in whether captions are required; Group means a plain container and not a clip.
    enum Part { Field, Captioned, Picture, Group, Choice, LeaderInput, CityInput, Card, Slot };
    struct Want {
        std::string path;
        Part part;
    };
    // Paths are relative to the GfxMainMenu root. Regular families of names are appended by the
    // loops that follow.
    std::vector<Want> wants = {
        {"mainMenu.version", Field},
        {"mainMenu.testText", Field},
        {"mainMenu.startButton", Captioned},
        {"mainMenu.configButton", Captioned},
        {"mainMenu.creditsButton", Captioned},
        {"mainMenu.highscoresButton", Captioned},
        {"mainMenu.achievementsButton", Captioned},
        {"mainMenu.rateButton", Captioned},
        {"mainMenu.haldrune3Button", Picture},
        {"mainMenu.rateButtonBack", Group},
        {"loadMenu.newGameButton", Captioned},
        {"loadMenu.cancelButton", Captioned},
        {"startMenu.backButton", Captioned},
        {"startMenu.continueButton", Captioned},
        {"startMenu.parts", Group},
        {"startMenu.parts.part1", Group},
        {"startMenu.parts.part1.polaroid", Card},
        {"startMenu.parts.part1.faceEditor", Group},
        {"startMenu.parts.part1.leaderName", LeaderInput},
        {"startMenu.parts.part1.gender", Choice},
        {"startMenu.parts.part1.season", Choice},
        {"startMenu.parts.part1.equipment", Choice},
        {"startMenu.parts.part1.date", Field},
        {"creditsMenu.playtestersButton", Captioned},
        {"creditsMenu.playtestersSubmenu", Group},
        {"creditsMenu.cancelButton", Captioned},
    };
    for (int slot = 0; slot < 4; ++slot)
        wants.push_back({"loadMenu.slot" + std::to_string(slot), Slot});
    // Three looks in two directions give six picture buttons, from hairButtonPrev to
    // accessoryButtonNext.
    for (const char* look : {"hair", "face", "accessory"})
        for (const char* way : {"Prev", "Next"})
            wants.push_back(
                {std::string("startMenu.parts.part1.faceEditor.") + look + "Button" + way, Picture});
    // Both later pages carry the same five entries under their own prefix, so a field added to one
    // page only does not fit this loop.
    for (const char* page : {"part2", "part3"}) {
        const std::string p = std::string("startMenu.parts.") + page;
        wants.push_back({p, Group});
        wants.push_back({p + ".cityName", CityInput});
        wants.push_back({p + ".mapsize", Choice});
        wants.push_back({p + ".difficulty", Choice});
        wants.push_back({p + ".date", Field});
    }
    for (const char* link : {"designButton", "codeButton", "artistButton", "musicButton", "articleButton"})
        wants.push_back({std::string("creditsMenu.") + link, Picture});

    // Which characters an input field takes.
    auto expectInput = [](const DisplayObjectPtr& o, int maxChars, const std::string& allowed,
                          const std::string& refused) {
        auto f = as<TextField>(o);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type(), TextField::Type::Input);
        EXPECT_EQ(f->maxChars(), maxChars);
        // The cast goes through unsigned char because a plain char may be signed, and a negative
        // value would widen to a wrong code point. The characters used here are ASCII and come out
        // the same either way.
        for (char c : allowed)
            EXPECT_TRUE(TextField::restrictAllows(f->restrict(), static_cast<unsigned char>(c))) << c;
        for (char c : refused)
            EXPECT_FALSE(TextField::restrictAllows(f->restrict(), static_cast<unsigned char>(c))) << c;
    };
    for (auto& w : wants) {
        SCOPED_TRACE(w.path);
        auto o = art->byPath(w.path);
        // This ASSERT stands in the test body itself, so the first absent path ends the whole test
        // and later entries go unchecked in that run.
        ASSERT_NE(o, nullptr);
        // Bounds are taken in the root's space, so this covers the placement of every parent too.
        // All pages are measured, whether or not they are visible at the start.
        EXPECT_TRUE(inside(o->getBounds(art.get()), kScreen)) << o->getBounds(art.get()).toString();
        switch (w.part) {
            case Field:
                EXPECT_EQ(o->kind(), DisplayKind::TextField);
                break;
            case Group:
                EXPECT_EQ(o->kind(), DisplayKind::Container);
                break;
            case Captioned:
            case Picture:
                expectButton(o, w.part == Captioned);
                break;
            case Choice: {
                // A clip whose text the code sets; the clip itself takes the press.
                EXPECT_EQ(o->kind(), DisplayKind::Clip);
                auto text = as<Container>(o)->child<TextField>("text");
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->type(), TextField::Type::Dynamic);
                break;
            }
            case LeaderInput:
                // The accepted set differs from that of the survivor card's name field: underscore
                // is allowed here, while hyphen, full stop and apostrophe are refused. The length
                // limit of 25 is the same.
                expectInput(o, 25, "azAZ \"_", "1-.'");
                break;
            case CityInput:
                // City names are shorter and stricter: 15 characters, without the quotes and
                // underscore that the leader's name takes.
                expectInput(o, 15, "azAZ ", "1-\"_");
                break;
            case Card: {
                auto card = as<Container>(o);
                ASSERT_NE(card, nullptr);
                for (const char* p : {"stuffContainer.bodyContainer", "stuffContainer.equipmentContainer",
                                      "blood1", "blood2", "front"})
                    EXPECT_NE(card->byPath(p), nullptr) << p;
                EXPECT_NE(card->child<TextField>("quenloName"), nullptr);
                // The first blood mark must start hidden, or a fresh card would show it before any
                // code touches it.
                EXPECT_FALSE(card->getChildByName("blood1")->visible());
                break;
            }
            case Slot: {
                expectButton(o, false);
                auto b = as<SimpleButton>(o);
                // Needed although expectButton ran: without captions it does not check the over
                // and down looks, and a failed ASSERT inside it does not stop this test.
                ASSERT_TRUE(b && b->overState() && b->downState());
                // Each look holds a summary of its own.
                for (auto& look : {b->upState(), b->overState(), b->downState()}) {
                    std::vector<ContainerPtr> found;
                    for (auto& ch : as<Container>(look)->children())
                        if (ch->artClass() == "GfxFortButtonDetails") found.push_back(as<Container>(ch));
                    // Exactly one summary per look. With none there would be nothing to fill, and
                    // with two the code could fill one and leave the other stale.
                    ASSERT_EQ(found.size(), 1u);
                    for (const char* f : {"cityName", "date", "day", "food", "quenlos", "squares"})
                        EXPECT_NE(found[0]->child<TextField>(f), nullptr) << f;
                    auto symbols = found[0]->child<Container>("symbols");
                    ASSERT_NE(symbols, nullptr);
                    EXPECT_EQ(symbols->numChildren(), 4);
                    // Icons become pictures of themselves, which needs groups.
                    for (auto& icon : symbols->children())
                        EXPECT_EQ(icon->kind(), DisplayKind::Container) << icon->name();
                }
                break;
            }
        }
    }
    for (const char* menu : {"splashMenu", "mainMenu", "loadMenu", "startMenu", "creditsMenu"})
        EXPECT_EQ(art->getChildByName(menu)->kind(), DisplayKind::Clip) << menu;

    // The rate button's picture lies behind it.
    auto menu = art->child<Clip>("mainMenu");
    // A lower child index is drawn earlier and so lies further back. The picture must come before
    // the button in the same parent for the button to stay on top.
    EXPECT_LT(menu->getChildIndex(menu->getChildByName("rateButtonBack").get()),
              menu->getChildIndex(menu->getChildByName("rateButton").get()));
}

TEST_F(StartupArt, SplashCreditsPlayToTheirEndWithTheSameParts) {
    auto art = make("GfxMainMenu");
    ASSERT_NE(art, nullptr);
    auto splash = art->child<Clip>("splashMenu");
    ASSERT_NE(splash, nullptr);
    const int credits = splash->frameOf("artCredits"), end = splash->frameOf("end");
    // Checked before the label is used as a frame to play from and as the start of the loop below.
    ASSERT_GE(credits, 1);
    EXPECT_LT(credits, end);
    EXPECT_EQ(end, splash->totalFrames());

    // The code takes the parts once, when the clip stands on its first frame;
    // they must stay the same objects for the whole run.
    splash->gotoAndStop(1);
    const char* paths[] = {"artButton", "soundCredits.albumButton", "buttons.haldrune3Button"};
    std::vector<DisplayObjectPtr> parts;
    for (const char* p : paths) {
        SCOPED_TRACE(p);
        parts.push_back(splash->byPath(p));
        // Checks the entry just stored, so an absent part is reported here under its path, before
        // the run begins.
        expectButton(parts.back(), false);
    }
    EXPECT_EQ(splash->getChildByName("soundCredits")->kind(), DisplayKind::Container);
    EXPECT_EQ(splash->getChildByName("buttons")->kind(), DisplayKind::Container);

    splash->gotoAndPlay("artCredits");
    // The variable f only counts steps; the frame really shown is currentFrame(). With 100 frames
    // and credits on frame 10 the loop makes 190 steps, though 90 reach the end, so the parts are
    // also compared while the clip stands still.
    for (int f = credits; f < 2 * splash->totalFrames(); ++f) {
        // Compares object identity and not just presence. If a keyframe replaced a button by a
        // fresh copy, handlers attached to the first one would no longer be reached by a click.
        for (size_t i = 0; i < parts.size(); ++i)
            ASSERT_EQ(splash->byPath(paths[i]), parts[i])
                << paths[i] << " on frame " << splash->currentFrame();
        splash->advanceFrame();
    }
    EXPECT_EQ(splash->currentFrame(), end);
    EXPECT_FALSE(splash->isPlaying());
    EXPECT_EQ(splash->currentFrameLabel(), "end");
}

}  // namespace
