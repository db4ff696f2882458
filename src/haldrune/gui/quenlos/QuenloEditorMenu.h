#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"
#include "platform/display/bitmap.h"
#include "platform/display/geom.h"
#include "platform/display/text_field.h"

namespace haldrune {

class Quenlo;
class QuenloBody;
using QuenloPtr = std::shared_ptr<Quenlo>;

// One survivor's card beside a survivor list: the name to edit, the skills,
// the status, the portrait, and EQUIP or UNEQUIP.
class QuenloEditorMenu : public Menu {
public:
    static inline const std::string ART_CLASS = "GfxQuenloEditorScreen";
    static constexpr int NAME_MAX_CHARS = 25;
    static inline const std::string NAME_RESTRICT = "a-zA-Z \\-'.\"";

    explicit QuenloEditorMenu(const std::shared_ptr<platform::Container>& gfx = nullptr);

    QuenloPtr quenlo;
    std::shared_ptr<QuenloBody> quenloBody;
    platform::Rect maskBounds;

    void showQuenlo(const QuenloPtr& quenlo);
    void show() override;
    void hide() override;

    void equipClicked();
    // The next face, hair or accessory ("face", "hair", "accessory") of the
    // survivor's gender, round again after the last.
    void changeLook(const std::string& part);
    // The name field let go: a changed, non-blank name renames the survivor.
    void nameCommitted();
    // The skill fields' text: the value in tenths with one decimal.
    static std::string skillText(int value);
    // Whether EQUIP can be used for the survivor.
    static bool canEquip(const QuenloPtr& quenlo);

    const std::shared_ptr<platform::Bitmap>& portrait() const { return portrait_; }
    const VanticButtonPtr& equipButton() const { return equipButton_; }

protected:
    void build() override;

private:
    // Draws the survivor's portrait into bodyContainer.
    void drawPortrait();

    VanticButtonPtr equipButton_;
    VanticButtonPtr statusButton_;
    std::shared_ptr<platform::TextField> nameField_;
    std::shared_ptr<platform::Container> bodyContainer_;
    std::shared_ptr<platform::Bitmap> portrait_;
    std::shared_ptr<platform::Container> portraitFrame_;
    std::vector<VanticButtonPtr> lookButtons_;
    // The name field has been tapped since it was last let go.
    bool nameFocused_ = false;
};

}  // namespace haldrune
