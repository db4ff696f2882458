#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/container.h"

namespace haldrune {

class Quenlo;
using QuenloPtr = std::shared_ptr<Quenlo>;

// A survivor's portrait, composed from the named parts of the one survivor
// art clip that every portrait shares. Composing moves the shared art into
// this portrait, so a user draws it into a picture right away.
class QuenloBody : public platform::Container {
public:
    static inline const std::string BODY_CLASS = "GfxBodySurvivor";

    QuenloBody();

    // The shared art, made with the first portrait.
    static inline std::shared_ptr<platform::Container> BODY_GFX;
    // Names of the accessory and item parts by the layer they are drawn in,
    // from where the art places them: under the body, between body and hair,
    // or over the hair.
    static inline std::vector<std::string> UNDER_BODY;
    static inline std::vector<std::string> UNDER_HAIR;
    static inline std::vector<std::string> OVER_HAIR;

    QuenloPtr quenlo;
    // Composes the survivor's portrait here; none shows nothing new.
    void showQuenlo(const QuenloPtr& quenlo);
    // The names of the parts now shown, bottom first.
    std::vector<std::string> partNames() const;

    static void reset();

private:
    static void makeBodyGfx();
    static platform::DisplayObjectPtr part(const std::string& name);
    static inline std::map<std::string, platform::DisplayObjectPtr> parts_;
};

}  // namespace haldrune
