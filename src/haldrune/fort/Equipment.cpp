/*
 * Makes items, moves them between holders while keeping the link on both sides in step, and builds
 * their shown names.
 */
#include "haldrune/fort/Equipment.h"

#include "haldrune/Utils.h"
#include "haldrune/fort/Quenlo.h"

namespace haldrune {

Equipment::Equipment(EquipTypePtr type, std::optional<std::string> properName)
    : type(std::move(type)), properName(std::move(properName)) {}

EquipmentPtr Equipment::make(const EquipTypePtr& type, bool naming, const QuenloPtr& holder,
                             const std::optional<std::string>& properName) {
    auto item = std::make_shared<Equipment>(type, properName);
    // Has to wait until a shared pointer owns the item, because setQuenlo calls shared_from_this;
    // the constructor could not do this.
    item->setQuenlo(holder);
    if (naming && type->isDog() && !properName) item->properName = Utils::pickRandom(EquipType::DOG_NAMES);
    return item;
}

void Equipment::setQuenlo(const QuenloPtr& holder) {
    auto former = quenlo();
    if (holder == former) return;
    // A survivor holds one item: whatever he held before is his no longer.
    if (holder && holder->equipment() && holder->equipment().get() != this)
        holder->equipment()->quenlo_.reset();
    // Stored before either survivor is told, so a nested setQuenlo call with the same holder stops
    // at the equality check above.
    quenlo_ = holder;
    if (former) former->setEquipment(nullptr);
    if (holder) holder->setEquipment(shared_from_this());
}

std::string Equipment::equipmentName() const {
    // A missing name and an empty one both fall back to the type's name.
    return Utils::isEmpty(properName) ? type->typeName : *properName;
}

std::string Equipment::equipmentNameWithSpecies() const {
    if (type->isDog()) return properName.value_or("") + " the dog";
    if (type->isImmortal()) return properName.value_or("") + " the kitten";
    return equipmentName();
}

}  // namespace haldrune
