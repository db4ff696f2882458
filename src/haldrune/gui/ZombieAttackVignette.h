#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/container.h"

namespace haldrune {

class Quenlo;
class MapSquare;

// One picture story of the night attack: panels and captions that slide in
// one after another. Built once from its art and reused; only the captions
// are refilled.
class ZombieAttackVignette : public platform::Container {
public:
    static inline const std::string BAT_SMASH = "batSmash";
    static inline const std::string PUNCH_MAN = "punchMan";
    static inline const std::string EXPLODING_HEAD = "explodingHead";
    static inline const std::string EXPLODING_ZOMBIE = "explodingZombie";
    static inline const std::string SNIPER = "sniper";
    static inline const std::string TRIPWIRE = "tripwire";
    static inline const std::string EMPTY_GUN = "emptyGun";
    static inline const std::string EYE_POKE = "eyePoke";
    static inline const std::string MOUSTACHE_GUY = "moustacheGuy";
    static inline const std::string CLOWN_ZOMBIE = "clownZombie";
    static inline const std::string EATEN_GIRL = "eatenGirl";
    static inline const std::string GIRL_MEDITATE = "girlMeditate";
    static inline const std::string CITY_BURN = "cityBurn";
    static inline const std::string SUNSET_ZOMBIES = "sunsetZombies";
    static inline const std::string ZOMBIES_SPOTTED = "zombiesSpotted";
    static inline const std::string FIRE_GIRL = "fireGirl";
    static inline const std::string ZOMBIES_SPOTTED_WIDE = "zombiesSpottedWide";

    static constexpr int SLIDE_FRAMES = 50;

    // The names that can be chosen; the scene's build drops those without art.
    static inline std::vector<std::string> VIGNETTES, VIGNETTES_WON, VIGNETTES_DEATH, VIGNETTES_DEATHS,
        VIGNETTES_SQUARES, VIGNETTES_BOTH;
    static inline std::map<std::string, std::shared_ptr<ZombieAttackVignette>> vignetteObjects;

    // Takes over the pieces of a vignette's art clip and registers it.
    static std::shared_ptr<ZombieAttackVignette> make(const std::shared_ptr<platform::Container>& art);

    // Chooses the vignette for an attack (one draw per pick of two or more)
    // and fills its captions; none when not even the fallback was built.
    static std::shared_ptr<ZombieAttackVignette> prepareVignette(
        int strength, int defense, const std::vector<std::shared_ptr<Quenlo>>& defenders,
        const std::vector<std::shared_ptr<Quenlo>>& killed,
        const std::vector<std::shared_ptr<MapSquare>>& lost);
    // Fills the captions' placeholders for an attack and fits their boxes.
    void fillCaptions(const std::vector<std::shared_ptr<Quenlo>>& defenders,
                      const std::vector<std::shared_ptr<Quenlo>>& killed,
                      const std::vector<std::shared_ptr<MapSquare>>& lost);
    // Drops the names without a built vignette from every list.
    static void pruneUnbuilt();

    void start();
    void enterFrame();
    void end();

    const std::string& vignetteName() const { return vignetteName_; }
    int numPieces() const { return static_cast<int>(pieces_.size()); }
    // Each piece's place now and its designed place.
    std::vector<double> pieceXs() const;
    const std::vector<double>& originalChildXs() const { return originalChildXs_; }
    const std::vector<std::string>& captionTexts() const;

    static void reset();

private:
    static void updateText(const std::shared_ptr<platform::Container>& holder, const std::string& text);

    std::string vignetteName_;
    int numFrames_ = 0;
    int lastMoved_ = -1;
    std::vector<platform::DisplayObjectPtr> pieces_;
    std::vector<double> originalChildXs_;
    std::vector<std::string> originalChildTexts_;
    std::vector<std::shared_ptr<platform::Container>> captionHolders_;
    std::vector<std::string> captions_;
    platform::ListenerId frameListener_ = 0;
};

}  // namespace haldrune
