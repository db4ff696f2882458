#pragma once

#include <memory>

namespace haldrune {

class Result;
using ResultPtr = std::shared_ptr<Result>;

// The low-morale events of an end of day: complaints, fights, desertion,
// strikes, riots, theft and deaths. At most one report a night.
class MoraleManager {
public:
    // Called by the day after the zombie phase, the generator restarted.
    static void doMorale();

    static void reset() {}

private:
    // Each fills the night's report when its condition holds, else leaves
    // it without text. The strike may answer another report.
    static void suicide(const ResultPtr& report, int morale);
    static void murder(const ResultPtr& report, int morale);
    static void fight(const ResultPtr& report, int morale);
    static void desertion(const ResultPtr& report, int morale);
    static ResultPtr strike(const ResultPtr& report, int morale);
    static void riots(const ResultPtr& report, int morale);
    static void foodTheft(const ResultPtr& report);
};

}  // namespace haldrune
