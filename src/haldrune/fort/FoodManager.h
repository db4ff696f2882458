#pragma once

#include <memory>

namespace haldrune {

class Result;

// Feeds the fort once a day, in two steps of the end of a day: in the
// morning the day's need is fixed and eaten from the stock; in the evening
// the harvest comes in and whatever is still owed is eaten. Food still owed
// then is hunger: one starvation report, a death or lost morale.
class FoodManager {
public:
    // The food still owed today: set in the morning, read in the evening.
    static inline int numStarving = 0;

    static void startFood();
    // The report it queues, or none when nobody went hungry.
    static std::shared_ptr<Result> finishFood();

    static void reset() { numStarving = 0; }

private:
    static void eat();
};

}  // namespace haldrune
