#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haldrune {

class Mission;
class MapSquare;
using MissionPtr = std::shared_ptr<Mission>;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// Every concrete mission kind by its qualified name ("haldrune2.mission::"
// and the class name), each with a factory that takes the square. Saved games
// and the square panel make missions through it.
class MissionRegistry {
public:
    using Factory = std::function<MissionPtr(const MapSquarePtr&)>;
    struct Kind {
        std::string name;
        Factory factory;
    };

    // The kinds in a fixed order: the ordinary kinds, then the story kinds.
    static const std::vector<Kind>& kinds();
    // A new mission of the kind so named (qualified, or the bare class name),
    // or none for a name that is not registered.
    static MissionPtr create(const std::string& name, const MapSquarePtr& square);
    static bool contains(const std::string& name);
    // The qualified form of a bare class name.
    static std::string qualifiedName(const std::string& classname);
};

}  // namespace haldrune
