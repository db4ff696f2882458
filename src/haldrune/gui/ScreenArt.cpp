/*
 * Swaps an interface slot for a new art instance that takes over its name and transform, and
 * returns the slot itself, even a null one, when no swap is possible.
 */
#include "haldrune/gui/ScreenArt.h"

#include "platform/art/art_library.h"

namespace haldrune {

std::shared_ptr<platform::Container> screenArt(const std::shared_ptr<platform::Container>& slot,
                                               const std::string& artClass) {
    auto& library = platform::ArtLibrary::instance();
    if (!slot || slot->numChildren() > 0 || !library.has(artClass)) return slot;
    auto art = platform::as<platform::Container>(library.create(artClass));
    if (!art) return slot;
    art->setName(slot->name());
    art->copyTransformFrom(*slot);
    return art;
}

}  // namespace haldrune
