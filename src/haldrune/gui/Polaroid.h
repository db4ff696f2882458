#pragma once

#include <memory>
#include <optional>
#include <string>

#include "haldrune/gui/VanticSprite.h"
#include "platform/display/bitmap.h"

namespace haldrune {

class Quenlo;
class Equipment;
class Result;
class QuenloBody;
using QuenloPtr = std::shared_ptr<Quenlo>;
using EquipmentPtr = std::shared_ptr<Equipment>;
using ResultPtr = std::shared_ptr<Result>;

// The photo card: a framed picture of a survivor, an item or a given picture,
// with a name line and, on reports, a blood mark. The card shows a picture
// of its art, drawn again whenever what it shows changes.
class Polaroid : public VanticSprite {
public:
    static inline const std::string MODE_COMBINED_TOP = "combinedTop";
    static inline const std::string MODE_COMBINED_BOTTOM = "combinedBottom";
    static inline const std::string MODE_QUENLO = "quenlo";
    static inline const std::string MODE_PICTURE = "picture";

    // Builds a card on the art. In the combined modes the card takes the
    // art's place in its holder and attaches and detaches itself there;
    // otherwise the owner places it.
    static std::shared_ptr<Polaroid> make(const std::shared_ptr<platform::Container>& gfx,
                                          const std::string& mode);
    explicit Polaroid(std::string mode) : mode(std::move(mode)) {}

    // Combined modes: shows this card's picture of the report, or detaches.
    void setResult(const ResultPtr& result);
    // forceDead puts the mark of the dead on without a report.
    void setQuenlo(const QuenloPtr& quenlo, bool forceDead = false);
    void setEquipment(const EquipmentPtr& equipment);
    void setPicture(const platform::DisplayObjectPtr& picture, const std::optional<std::string>& caption);

    const std::string mode;
    QuenloPtr quenlo;
    EquipmentPtr equipment;
    ResultPtr result;
    std::shared_ptr<QuenloBody> quenloBody;
    std::shared_ptr<platform::Container> equipmentGfx;
    double primarySingleY = -43;
    double primaryDoubleY = -93;

    // The mark shown: 1 the dead, 2 the injured or lost, 0 none.
    int bloodMark() const { return bloodMark_; }
    std::string nameLine() const;
    const std::shared_ptr<platform::Bitmap>& raster() const { return raster_; }

private:
    void build(const std::shared_ptr<platform::Container>& gfx);
    void bitmapize();
    void adjustPrimaryHeight(size_t count);
    void polaroidClicked();
    void showCard();
    void hideCard();
    void setBlood(int mark);

    std::weak_ptr<platform::Container> holder_;
    std::shared_ptr<platform::Container> bodyContainer_;
    std::shared_ptr<platform::Container> equipmentContainer_;
    platform::DisplayObjectPtr blood1_, blood2_, front_;
    int bloodMark_ = 0;
    std::shared_ptr<platform::Bitmap> raster_;
};

using PolaroidPtr = std::shared_ptr<Polaroid>;

}  // namespace haldrune
