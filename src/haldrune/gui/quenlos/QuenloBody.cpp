/*
 * Composes a survivor's portrait by stacking named parts of one shared art clip, bottom first.
 * makeBodyGfx runs with the first portrait, indexes the parts by name and sorts accessories and
 * held items into three layers. showQuenlo then empties the clip, moves it into this portrait and
 * adds back only the parts this survivor needs. Since all portraits share the clip, the last one
 * composed holds it, and the others are left without it.
 */
#include "haldrune/gui/quenlos/QuenloBody.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "platform/art/art_library.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using platform::Container;
using platform::DisplayObjectPtr;

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool listed(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

QuenloBody::QuenloBody() {
    setMouseEnabled(false);
    setMouseChildren(false);
    if (!BODY_GFX) makeBodyGfx();
}

void QuenloBody::reset() {
    // The portrait that last held the clip would otherwise go on showing and owning it.
    if (BODY_GFX) BODY_GFX->removeFromParent();
    BODY_GFX.reset();
    parts_.clear();
    UNDER_BODY.clear();
    UNDER_HAIR.clear();
    OVER_HAIR.clear();
}

void QuenloBody::makeBodyGfx() {
    auto& lib = platform::ArtLibrary::instance();
    BODY_GFX = lib.has(BODY_CLASS) ? std::dynamic_pointer_cast<Container>(lib.create(BODY_CLASS)) : nullptr;
    if (!BODY_GFX) {
        Utils::logError("Couldn't make the survivor art " + BODY_CLASS);
        BODY_GFX = std::make_shared<Container>();
        return;
    }
    BODY_GFX->setName("bodyGfx");
    // The designer's order of the parts decides the layer of each accessory
    // and held item.
    std::vector<std::string>* current = &UNDER_BODY;
    for (auto& child : BODY_GFX->children()) {
        const std::string& name = child->name();
        if (name.empty()) continue;
        // If two parts share a name, the first keeps it.
        parts_.emplace(name, child);
        // Leaving out the first letter matches both "accessory..." and "femaleAccessory...", and
        // likewise "equip..." and "femaleEquip...".
        if (name.find("ccessory") != std::string::npos || name.find("quip") != std::string::npos)
            current->push_back(name);
        else if (current == &UNDER_BODY && startsWith(name, "body"))
            current = &UNDER_HAIR;
        else if (current == &UNDER_HAIR && startsWith(name, "hair"))
            current = &OVER_HAIR;
    }
}

DisplayObjectPtr QuenloBody::part(const std::string& name) {
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : it->second;
}

std::vector<std::string> QuenloBody::partNames() const {
    std::vector<std::string> names;
    // Another portrait may have taken the shared clip since, and then this one shows no parts.
    if (!BODY_GFX || BODY_GFX->parent().get() != this) return names;
    for (auto& c : BODY_GFX->children())
        names.push_back(c->name());
    return names;
}

void QuenloBody::showQuenlo(const QuenloPtr& q) {
    quenlo = q;
    if (!q || !BODY_GFX) return;
    // The removed parts stay alive in parts_, from where they are added again below.
    BODY_GFX->removeChildren();
    addChild(BODY_GFX);

    bool male = q->isMale;
    const auto& collisions = male ? Quenlo::HAIR_COLLISIONS_MALE : Quenlo::HAIR_COLLISIONS_FEMALE;
    auto& held = q->equipment();
    std::string heldId = held ? held->type->identifier : "";

    std::string accessory = q->accessory;
    // An accessory the art lacks is logged and then treated as none, so the rest of the portrait
    // is still drawn.
    if (accessory != "none" && !part(accessory)) {
        Utils::logError("Couldn't find accessory " + accessory, q->quenloName());
        accessory = "none";
    }
    if (accessory != "none" && held && listed(collisions, accessory) && listed(collisions, heldId))
        accessory = "none";  // a hat item covers a hat accessory

    std::string item;
    if (held) {
        std::string plain = "equip" + heldId;
        // A woman gets the female version of an item if the art has one, otherwise the plain one.
        if (!male && part("female" + plain))
            item = "female" + plain;
        else if (part(plain))
            item = plain;
        else
            Utils::logError("Couldn't find equipment " + held->toString(), q->quenloName());
    }
    bool inHand = held && held->type->useHoldingHand;
    std::string gender = male ? "" : "female";

    // A null message marks a part that may be absent without being logged.
    auto add = [this](const std::string& name, const char* missing) {
        if (auto p = part(name)) {
            // The art hides every part but one survivor's for its preview.
            p->setVisible(true);
            BODY_GFX->addChild(p);
        } else if (missing)
            Utils::logError(std::string(missing) + name, quenlo->quenloName());
    };
    auto addIn = [&](const std::vector<std::string>& layer) {
        // Each layer takes the accessory first, so a held item in the same layer covers it.
        if (accessory != "none" && listed(layer, accessory)) add(accessory, nullptr);
        if (!item.empty() && listed(layer, item)) add(item, nullptr);
    };

    // From here the order of the calls is the drawing order: a later part covers an earlier one.
    if (inHand) add(gender + "handgripunder", nullptr);
    add(q->face, "Couldn't find face ");
    addIn(UNDER_BODY);
    add(gender + "body" + q->outfit, "Couldn't find job outfit ");
    addIn(UNDER_HAIR);
    add(gender + (inHand ? "handgrip" : "handnogrip"), nullptr);
    bool hatOn =
        (accessory != "none" && listed(collisions, accessory)) || (held && listed(collisions, heldId));
    // Only hair on the collision list gives way to a hat; other hair is drawn along with it.
    if (q->hair != "none" && !(listed(collisions, q->hair) && hatOn)) add(q->hair, "Couldn't find hair ");
    addIn(OVER_HAIR);
}

namespace {
const platform::ResetRegistrar registered("QuenloBody", &QuenloBody::reset);
}  // namespace

}  // namespace haldrune
