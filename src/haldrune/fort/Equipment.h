#pragma once

#include <memory>
#include <optional>
#include <string>

#include "haldrune/fort/EquipType.h"

namespace haldrune {

class Quenlo;
using QuenloPtr = std::shared_ptr<Quenlo>;

// An item of the fort, held by at most one survivor. Both sides always name
// each other: the holder rule of setQuenlo keeps them in step.
class Equipment : public std::enable_shared_from_this<Equipment> {
public:
    // With naming on, a dog given no pet name draws one.
    static std::shared_ptr<Equipment> make(const EquipTypePtr& type, bool naming = true,
                                           const QuenloPtr& holder = nullptr,
                                           const std::optional<std::string>& properName = std::nullopt);

    Equipment(EquipTypePtr type, std::optional<std::string> properName);

    const EquipTypePtr type;
    std::optional<std::string> properName;

    QuenloPtr quenlo() const { return quenlo_.lock(); }
    void setQuenlo(const QuenloPtr& holder);

    std::string equipmentName() const;
    std::string equipmentNameWithSpecies() const;
    bool equipped() const { return quenlo() != nullptr; }

    std::string toString() const { return type->typeName; }

private:
    // The roster owns survivors; an item only points at its holder.
    std::weak_ptr<Quenlo> quenlo_;
};

using EquipmentPtr = std::shared_ptr<Equipment>;

}  // namespace haldrune
