// Survivor portraits composed from the shared art, and the photo card outside
// the results pages.

#include <gtest/gtest.h>

#include <algorithm>

#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/quenlos/QuenloBody.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "platform/art/art_library.h"
#include "test_game_screen_fixture.h"

using namespace haldrune;

namespace {

// The static helpers build a survivor and search the part names a QuenloBody reports. Those names
// stand in drawing order, so a lower index means a lower layer.
class Portrait : public gamescreen::GameScreenTest {
protected:
    // The item is optional because setEquipment runs only when a type was passed. Each person gets
    // the same name, which the card test below reads back.
    static QuenloPtr person(bool male, const std::string& face, const std::string& hair,
                            const std::string& accessory, const EquipTypePtr& held = nullptr) {
        auto q = std::make_shared<Quenlo>("Pat Doe", male, 0, 0, std::nullopt, false, face, hair, accessory,
                                          "scavenger", std::nullopt);
        if (held) q->setEquipment(Equipment::make(held, false));
        return q;
    }
    static bool has(const std::vector<std::string>& parts, const std::string& p) {
        return std::find(parts.begin(), parts.end(), p) != parts.end();
    }
    // An absent name gives parts.size(), one past the last index. In the EXPECT_LT checks the
    // first name must therefore be present for the check to pass.
    static size_t at(const std::vector<std::string>& parts, const std::string& p) {
        return static_cast<size_t>(std::find(parts.begin(), parts.end(), p) - parts.begin());
    }
};

// Each case names only the parts that matter to its rule, so other parts may appear in the body
// without failing it. A part in hidden must be absent from the list, not merely covered.
TEST_F(Portrait, PartsFollowTheLabelsLayersAndHatRules) {
    struct Case {
        const char* name;
        QuenloPtr who;
        std::vector<std::string> shown, hidden;
    };
    // The first and third cases differ in hair under the same cap: hairlong is dropped and
    // hairbuzz stays. With the cowboy hat as equipment, the cap from the accessory label goes too.
    std::vector<Case> cases = {
        {"a cap over long hair",
         person(true, "facebeard", "hairlong", "accessoryhatbaseball"),
         {"handnogrip", "facebeard", "bodyscavenger", "accessoryhatbaseball"},
         {"hairlong"}},
        {"a cowboy hat covers the cap",
         person(true, "facebeard", "hairlong", "accessoryhatbaseball", EquipType::COWBOY_HAT),
         {"equiphatcowboy"},
         {"accessoryhatbaseball", "hairlong"}},
        {"short hair fits under a cap",
         person(true, "faceround", "hairbuzz", "accessoryhatbaseball"),
         {"hairbuzz", "accessoryhatbaseball"},
         {}},
        {"a pistol in the hand",
         person(true, "faceround", "haircrew", "none", EquipType::PISTOL),
         {"handgripunder", "equippistol", "handgrip"},
         {"handnogrip"}},
        {"a woman's pistol is the men's art",
         person(false, "femalefaceoval", "femalehairbob", "none", EquipType::PISTOL),
         {"femalehandgripunder", "equippistol", "femalehandgrip", "femalebodyscavenger"},
         {}},
        {"a woman's own backpack",
         person(false, "femalefaceoval", "femalehairbun", "none", EquipType::BACKPACK),
         {"femaleequipbackpack", "femalehandnogrip"},
         {"equipbackpack"}},
        {"a missing face is left out",
         person(true, "facenobody", "haircrew", "accessorycross"),
         {"bodyscavenger", "haircrew", "accessorycross"},
         {"facenobody"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = std::make_shared<QuenloBody>();
        body->showQuenlo(c.who);
        // The names are read before another body is composed, because the next composition takes
        // the art away from this one.
        auto parts = body->partNames();
        for (auto& p : c.shown)
            EXPECT_TRUE(has(parts, p)) << p;
        for (auto& p : c.hidden)
            EXPECT_FALSE(has(parts, p)) << p;
    }
    // Layers: the face under the body, the cross on it, the hat over the hair.
    auto body = std::make_shared<QuenloBody>();
    body->showQuenlo(person(true, "faceround", "hairbuzz", "accessoryhatmilitary"));
    auto parts = body->partNames();
    EXPECT_LT(at(parts, "faceround"), at(parts, "bodyscavenger"));
    EXPECT_LT(at(parts, "hairbuzz"), at(parts, "accessoryhatmilitary"));
    // One art serves every portrait: composing moves it.
    auto other = std::make_shared<QuenloBody>();
    // After this call the first body has no parts left, so a caller that shows two portraits in
    // turn can rely only on the later one.
    other->showQuenlo(person(false, "femalefaceoval", "femalehairafro", "none"));
    EXPECT_TRUE(body->partNames().empty());
    EXPECT_TRUE(has(other->partNames(), "femalehairafro"));
}

// The same click is made twice on the same card, and only Context::fort changes between them.
TEST_F(Portrait, ASurvivorsCardOpensTheRosterOnlyInAGame) {
    auto gfx = std::dynamic_pointer_cast<platform::Container>(
        platform::ArtLibrary::instance().create("GfxPolaroid"));
    auto card = Polaroid::make(gfx, Polaroid::MODE_QUENLO);
    auto dead = person(true, "faceround", "haircrew", "none");
    // This person was built without the dead flag, so the mark comes from the second argument and
    // not from his state.
    card->setQuenlo(dead, true);
    EXPECT_EQ(card->bloodMark(), 1);  // forced without a report
    EXPECT_EQ(card->nameLine(), "Pat Doe");
    // Both clicks below use this point, so moving the card means changing them as well.
    card->setPosition(300, 300);
    gui().menuContainer->addChild(card);
    harness->step();

    // The local pointer keeps the fort alive while Context::fort is empty, so the very same fort
    // can be put back for the second click.
    auto fort = Context::fort;
    Context::fort.reset();  // as on the new-game screen
    harness->clickAt({300, 300});
    EXPECT_FALSE(gui().quenlosMenu->showing());
    Context::fort = fort;
    harness->clickAt({300, 300});
    EXPECT_TRUE(gui().quenlosMenu->showing());
}

}  // namespace
