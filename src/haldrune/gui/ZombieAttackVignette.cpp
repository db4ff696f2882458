/*
 * Turns art clips into reusable picture stories, picks one to suit an attack's losses and slides
 * its pieces in from the right. The static name lists and vignetteObjects are shared by all
 * vignettes: reset fills the lists, make adds to the map, and pruneUnbuilt cuts the lists down to
 * what the map holds, in that order. prepareVignette then draws a name and refills the captions,
 * and start, enterFrame and end move the pieces to their designed places.
 */
#include "haldrune/gui/ZombieAttackVignette.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/game/TextManager.h"
#include "platform/art/art_library.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace haldrune {

using namespace platform;

namespace {

const ResetRegistrar registered("ZombieAttackVignette", &ZombieAttackVignette::reset);

std::vector<std::string> concat(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace

// pruneUnbuilt erases names for good, so the lists are written out in full here before each build.
// VIGNETTES joins the five groups, 17 names in all, and make checks clip names against it.
void ZombieAttackVignette::reset() {
    using V = ZombieAttackVignette;
    VIGNETTES_WON = {V::BAT_SMASH,        V::PUNCH_MAN, V::EXPLODING_HEAD,
                     V::EXPLODING_ZOMBIE, V::SNIPER,    V::TRIPWIRE};
    VIGNETTES_DEATH = {V::EMPTY_GUN, V::EYE_POKE, V::MOUSTACHE_GUY};
    VIGNETTES_DEATHS = {V::CLOWN_ZOMBIE, V::EATEN_GIRL, V::GIRL_MEDITATE};
    VIGNETTES_SQUARES = {V::CITY_BURN, V::SUNSET_ZOMBIES, V::ZOMBIES_SPOTTED};
    VIGNETTES_BOTH = {V::FIRE_GIRL, V::ZOMBIES_SPOTTED_WIDE};
    VIGNETTES =
        concat(concat(concat(concat(VIGNETTES_WON, VIGNETTES_DEATH), VIGNETTES_DEATHS), VIGNETTES_SQUARES),
               VIGNETTES_BOTH);
    vignetteObjects.clear();
}

std::shared_ptr<ZombieAttackVignette> ZombieAttackVignette::make(const std::shared_ptr<Container>& art) {
    if (!art) return nullptr;
    auto v = std::make_shared<ZombieAttackVignette>();
    v->vignetteName_ = art->name();
    auto& lib = ArtLibrary::instance();
    // The children are listed before any is moved to a new parent, so the loop below doesn't
    // depend on the art's changing child list.
    std::vector<DisplayObjectPtr> pieces;
    for (int i = 0; i < art->numChildren(); ++i)
        pieces.push_back(art->getChildAt(i));
    for (auto& piece : pieces) {
        if (auto field = std::dynamic_pointer_cast<TextField>(piece)) {
            // A caption: white on a black box that fits the text.
            auto format = field->defaultTextFormat();
            format.color = 0xFFFFFF;
            field->setDefaultTextFormat(format);
            field->setBackground(false);
            field->setBorder(false);
            auto holder = std::make_shared<Container>();
            // The holder takes over the field's place and the field moves to its origin, so box
            // and text slide as one. updateText relies on the box being child 0 and the field
            // child 1.
            holder->setPosition(field->x(), field->y());
            field->setPosition(0, 0);
            auto box = std::make_shared<Shape>();
            box->setName("captionBox");
            holder->addChild(box);
            holder->addChild(field);
            // The text is kept with its placeholders, because fillCaptions starts from it for each
            // attack. Its index matches the one in captionHolders_.
            v->originalChildTexts_.push_back(field->text());
            v->captionHolders_.push_back(holder);
            v->pieces_.push_back(holder);
        } else if (auto panel = std::dynamic_pointer_cast<Container>(piece);
                   panel && panel->numChildren() > 0) {
            // A panel: a border behind its picture.
            auto picture = panel->getChildAt(0);
            auto pb = picture->getBounds(panel.get());
            DisplayObjectPtr border;
            if (lib.has("GfxResultsBorder")) border = lib.create("GfxResultsBorder");
            if (border) {
                // The border reaches 17 units past the picture on each side. A picture 200 wide
                // needs 234, so border art 100 wide is scaled by 2.34. Art without a size is left
                // unscaled, as it would mean dividing by zero.
                border->setPosition(pb.x - 17, pb.y - 17);
                auto bb = border->getBounds(border.get());
                if (bb.width > 0 && bb.height > 0) {
                    border->setScaleX((pb.width + 34) / bb.width);
                    border->setScaleY((pb.height + 34) / bb.height);
                }
            } else {
                auto frame = std::make_shared<Shape>();
                frame->graphics().beginFill(0xF5F1E8);
                frame->graphics().drawRect(pb.x - 17, pb.y - 17, pb.width + 34, pb.height + 34);
                frame->graphics().endFill();
                border = frame;
            }
            border->setName("border");
            panel->addChildAt(border, 0);
            v->pieces_.push_back(panel);
        } else {
            Utils::log("Unexpected child : ", piece ? piece->name() : std::string("none"));
            continue;
        }
    }
    // originalChildXs_ runs parallel to pieces_ and is read before start shifts anything; it is
    // the only record of the designed places.
    for (auto& p : v->pieces_) {
        v->originalChildXs_.push_back(p->x());
        v->addChild(p);
    }
    v->setName(v->vignetteName_);
    v->setPosition(art->x(), art->y());
    v->setVisible(true);
    if (std::find(VIGNETTES.begin(), VIGNETTES.end(), v->vignetteName_) == VIGNETTES.end())
        Utils::log("Unexpected vignette name: ", v->vignetteName_);
    vignetteObjects[v->vignetteName_] = v;
    v->captions_ = v->originalChildTexts_;
    return v;
}

// Has to follow the last make: a name whose vignette is built later stays out of the lists until
// the next reset.
void ZombieAttackVignette::pruneUnbuilt() {
    for (auto* list : {&VIGNETTES, &VIGNETTES_WON, &VIGNETTES_DEATH, &VIGNETTES_DEATHS, &VIGNETTES_SQUARES,
                       &VIGNETTES_BOTH})
        std::erase_if(*list, [](const std::string& n) { return !vignetteObjects.contains(n); });
}

// Only the losses decide; strength and defense are ignored. One killed and three squares lost draw
// from VIGNETTES_BOTH, two killed alone from VIGNETTES_DEATHS, and one killed alone from both
// death lists together. No losses leave VIGNETTES_WON. If the pick yields nothing, BAT_SMASH is
// used.
std::shared_ptr<ZombieAttackVignette> ZombieAttackVignette::prepareVignette(
    int, int, const std::vector<std::shared_ptr<Quenlo>>& defenders,
    const std::vector<std::shared_ptr<Quenlo>>& killed, const std::vector<std::shared_ptr<MapSquare>>& lost) {
    const size_t k = killed.size(), s = lost.size();
    const std::vector<std::string>* list = &VIGNETTES_WON;
    // Declared out here because list may point to it until the pick is made.
    std::vector<std::string> oneDeath;
    if (k > 0 && s > 0)
        list = &VIGNETTES_BOTH;
    else if (s > 0)
        list = &VIGNETTES_SQUARES;
    else if (k > 1)
        list = &VIGNETTES_DEATHS;
    else if (k == 1) {
        oneDeath = concat(VIGNETTES_DEATH, VIGNETTES_DEATHS);
        list = &oneDeath;
    }
    std::string name = Utils::pickRandom(*list).value_or(BAT_SMASH);
    auto it = vignetteObjects.find(name);
    if (it == vignetteObjects.end()) {
        Utils::log("Couldn't find vignette for attack, ", name);
        it = vignetteObjects.find(BAT_SMASH);
        // Without even the fallback the scene shows without a vignette.
        if (it == vignetteObjects.end()) return nullptr;
    }
    it->second->fillCaptions(defenders, killed, lost);
    return it->second;
}

// Upper case is applied after the placeholders are filled, so inserted words get it too. More than
// one defender selects the plural wording.
void ZombieAttackVignette::fillCaptions(const std::vector<std::shared_ptr<Quenlo>>& defenders,
                                        const std::vector<std::shared_ptr<Quenlo>>& killed,
                                        const std::vector<std::shared_ptr<MapSquare>>& lost) {
    const bool plural = defenders.size() > 1;
    captions_.clear();
    for (size_t i = 0; i < captionHolders_.size() && i < originalChildTexts_.size(); ++i) {
        std::string text =
            platform::toUpper(TextManager::filterText(originalChildTexts_[i], nullptr, plural, killed, lost));
        updateText(captionHolders_[i], text);
        captions_.push_back(text);
    }
}

const std::vector<std::string>& ZombieAttackVignette::captionTexts() const {
    return captions_;
}

void ZombieAttackVignette::updateText(const std::shared_ptr<Container>& holder, const std::string& text) {
    if (!holder || holder->numChildren() < 2) return;
    auto box = std::dynamic_pointer_cast<Shape>(holder->getChildAt(0));
    auto field = std::dynamic_pointer_cast<TextField>(holder->getChildAt(1));
    if (!box || !field) return;
    field->setText(text);
    auto& g = box->graphics();
    g.clear();
    g.beginFill(0x000000);
    // The text is drawn a gutter inside its field: the box is measured from
    // the text itself, 10 units beyond it on each side, 5 above and below.
    const double g0 = TextField::GUTTER;
    // Text measuring 100 by 20 gets a box of 120 by 30. The new text must be set before this,
    // since the size is read from the field.
    g.drawRect(g0 - 10, g0 - 5, field->textWidth() + 20, field->textHeight() + 10);
    g.endFill();
}

std::vector<double> ZombieAttackVignette::pieceXs() const {
    std::vector<double> xs;
    for (auto& p : pieces_)
        xs.push_back(p->x());
    return xs;
}

// Each piece starts 1024 units right of its place. A restart during a slide keeps the listener it
// has, so the pieces don't move twice a frame.
void ZombieAttackVignette::start() {
    numFrames_ = 0;
    lastMoved_ = -1;
    for (size_t i = 0; i < pieces_.size(); ++i)
        pieces_[i]->setX(originalChildXs_[i] + 1024);
    if (!frameListener_) {
        std::weak_ptr<ZombieAttackVignette> weak =
            std::static_pointer_cast<ZombieAttackVignette>(shared_from_this());
        frameListener_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
            if (auto v = weak.lock()) v->enterFrame();
        });
    }
}

// With 4 pieces p is 50 / 4 = 12, and a piece moves 800 / 12, about 66.7 units, a frame. Piece 0
// moves on frames 1 to 11, about 733 of its 1024 units, and is put in place when piece 1 takes
// over on frame 12. The last piece has frames 36 to 50, and the call after that runs end().
void ZombieAttackVignette::enterFrame() {
    if (numFrames_ >= SLIDE_FRAMES) {
        end();
        return;
    }
    ++numFrames_;
    const int n = numPieces();
    if (n == 0) return;
    // More pieces than frames still give each piece a frame.
    const int p = std::max(1, SLIDE_FRAMES / n);
    // p is at least 1, as 60 pieces would otherwise give 50 / 60 = 0 and a division by zero. The
    // clamp holds the last piece when the division leaves frames over: 48 / 12 is 4, but the last
    // index is 3.
    const int i = std::clamp(numFrames_ / p, 0, n - 1);
    if (lastMoved_ >= 0 && lastMoved_ != i) pieces_[lastMoved_]->setX(originalChildXs_[lastMoved_]);
    auto& piece = pieces_[i];
    piece->setX(std::max(originalChildXs_[i], piece->x() - 800.0 / p));
    lastMoved_ = i;
}

// Doesn't need a start before it, so a vignette can also be shown finished at once.
void ZombieAttackVignette::end() {
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
    for (size_t i = 0; i < pieces_.size(); ++i)
        pieces_[i]->setX(originalChildXs_[i]);
}

}  // namespace haldrune
