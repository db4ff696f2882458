#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Quenlo;
class Scrollbar;
class EquipmentListItem;
using QuenloPtr = std::shared_ptr<Quenlo>;

// The fort's items beside the survivor card: tapping a free item gives it
// to the survivor being equipped.
class EquipmentMenu : public Menu {
public:
    static inline const std::string ART_CLASS = "GfxEquipmentScreen";

    explicit EquipmentMenu(const std::shared_ptr<platform::Container>& gfx = nullptr);

    QuenloPtr equippingQuenlo;
    std::shared_ptr<EquipmentListItem> selectedListItem;
    std::shared_ptr<platform::Container> equipmentContainer;
    std::shared_ptr<Scrollbar> scrollbar;

    void toggleEquipping(const QuenloPtr& quenlo = nullptr);
    void updateList();
    void equipmentClicked(const std::shared_ptr<EquipmentListItem>& row);

    // The rows, top first.
    const std::vector<std::shared_ptr<EquipmentListItem>>& rows() const { return rows_; }

protected:
    void build() override;

private:
    std::vector<std::shared_ptr<EquipmentListItem>> rows_;
};

}  // namespace haldrune
