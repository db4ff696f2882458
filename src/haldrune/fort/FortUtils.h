#pragma once

#include <memory>
#include <vector>

namespace haldrune {

class MapSquare;
class Result;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using ResultPtr = std::shared_ptr<Result>;

// The fort's shared rules: attack danger, losses, losing squares, killing
// the zombies next to the fort, and the calendar.
class FortUtils {
public:
    static constexpr int MAX_LOSSES = 8;

    // Percent, 0 to 90.
    static double attackDanger();
    static double getCustomAttackDanger(int threat, int defense);
    // A day of 0 means today.
    static int getNumLosses(int maximum, double danger, int day = 0);
    // How many of the losses fall on survivors; the rest fall on squares.
    static int getNumQuenlosLost(int losses, int livingQuenlos, int fortifiedSquares);
    // The most endangered squares first, spreading from the first one.
    static std::vector<MapSquarePtr> pickSquaresToLose(int count);
    static MapSquarePtr pickSquareToLose();
    static void loseSquare(const MapSquarePtr& square, const ResultPtr& report = nullptr);
    static int killSurroundingZombies(const ResultPtr& report = nullptr, int percent = 10);
    // The season and the late-winter and first-of-spring flags; announcing
    // queues the reports of 1 December and 1 March.
    static void calculateIsWinter(bool announce = false);
    // The report of today when it is 1 March or 1 December, else none.
    static ResultPtr seasonReport();
};

}  // namespace haldrune
