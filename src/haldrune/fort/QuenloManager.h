/*
 * Holds a game's survivors in two public lists and declares the operations on them. The roster
 * functions are members and need an instance, which the game keeps in Context::quenloManager. The
 * static functions that pick or value survivors work on a list the caller passes in, so the same
 * code serves the whole roster or a small crew. Harm runs in steps: a caller picks a victim from a
 * list, offers it to maybeInjureQuenlo, and as a rule goes on to killQuenlo when that returns
 * false.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

// Declared only, because this header names the type through a shared pointer alone. A source file
// that looks inside a report must include the full definition itself.
class Result;
using ResultPtr = std::shared_ptr<Result>;

// The roster of one game: every survivor it has known, dead ones included,
// and the living. The static operations create, name, injure and pick
// survivors and value groups of them.
class QuenloManager {
public:
    // Both lists hold pointers, so a survivor found in both is one object and a change made
    // through one list shows in the other. Code that edits them directly must keep each member of
    // livingQuenlos in allQuenlos as well.
    std::vector<QuenloPtr> allQuenlos;
    std::vector<QuenloPtr> livingQuenlos;

    // Name tables; repeated entries weight a name.
    static const std::vector<std::string> MALE_FIRST_NAMES;
    static const std::vector<std::string> FEMALE_FIRST_NAMES;
    static const std::vector<std::string> NICK_NAMES;
    static const std::vector<std::string> SOLDIER_NICK_NAMES;
    static const std::vector<std::string> SCIENTIST_NICK_NAMES;
    static const std::vector<std::string> EYELESS_NICK_NAMES;
    static const std::vector<std::string> LAST_NAMES;
    static const std::vector<std::string> MALE_LEADER_FIRST_NAMES;
    static const std::vector<std::string> FEMALE_LEADER_FIRST_NAMES;
    static const std::vector<std::string> MALE_SOLDIER_FIRST_NAMES;
    static const std::vector<std::string> FEMALE_SOLDIER_FIRST_NAMES;
    static const std::vector<std::string> MALE_SCIENTIST_FIRST_NAMES;
    static const std::vector<std::string> FEMALE_SCIENTIST_FIRST_NAMES;
    static const std::vector<std::string> TITLE_NAMES;
    // Counts the whole name. The longest entries in the tables are 7 letters for a first name, 8
    // for a nickname and 6 for a last name, 21 together, which leaves 4 characters for spaces or
    // quotes.
    static constexpr size_t MAX_NAME_LENGTH = 25;

    // ---- the roster ------------------------------------------------------------------
    void addQuenlo(const QuenloPtr& quenlo);
    void killQuenlo(const QuenloPtr& quenlo, std::string cause, bool force = false);
    // Read from the list on each call, so there is no separate count to keep in step. The cast
    // gives a signed number that callers can subtract from without wrapping.
    int numLivingQuenlos() const { return static_cast<int>(livingQuenlos.size()); }
    int quenloSlotsAvail() const;
    // Like the other list queries here, returns a new vector. A caller can loop over it while the
    // roster's own lists change.
    std::vector<QuenloPtr> idleQuenlos() const;
    std::vector<QuenloPtr> deadQuenlos() const;
    std::vector<QuenloPtr> activeGuardDutyQuenlos() const;
    QuenloPtr getNpc(const std::string& role) const;
    std::vector<QuenloPtr> builders() const;
    std::vector<QuenloPtr> leaders() const;
    std::vector<QuenloPtr> scientists() const;
    std::vector<QuenloPtr> soldiers() const;
    std::vector<QuenloPtr> idleSoldiers() const;
    int totalLevels(const std::string& skill) const;

    // ---- creation ------------------------------------------------------------------------
    // A value of -1 is drawn; an unset gender is drawn.
    static QuenloPtr createAndAddQuenlo(const std::optional<std::string>& skill = std::nullopt,
                                        int value = -1, const std::optional<std::string>& name = std::nullopt,
                                        std::optional<bool> isMale = std::nullopt, bool add = true);
    // Has no drawn gender or default look: each part must be passed, with nullopt where there is
    // no name or npcValue.
    static QuenloPtr createAndAddQuenloSet(const std::string& skill, int value,
                                           const std::optional<std::string>& name, bool isMale,
                                           const std::string& face, const std::string& hair,
                                           const std::string& accessory, const std::string& outfit,
                                           const std::optional<std::string>& npcValue, bool add = true);
    static std::string getRandomName(const std::string& skill, bool isMale);

    // ---- hurting -----------------------------------------------------------------------------
    // True when injured; false when not, and the caller then as a rule kills.
    static bool maybeInjureQuenlo(const QuenloPtr& quenlo, double danger, const ResultPtr& report = nullptr,
                                  bool definitelyInjure = false);
    static QuenloPtr pickQuenloToHurt(const std::vector<QuenloPtr>& list);
    static std::vector<QuenloPtr> pickQuenlosToHurt(int count, const std::vector<QuenloPtr>& list);

    // ---- picking and valuing groups ------------------------------------------------------------
    static QuenloPtr findSeniorQuenlo(const std::vector<QuenloPtr>& list, bool includeHurt = false,
                                      const QuenloPtr& exclude = nullptr, bool noLeaderBonus = false);
    // With no skill, the living members with no skill level at all.
    static std::vector<QuenloPtr> getLivingQuenlosWithSkill(const std::optional<std::string>& skill,
                                                            const std::vector<QuenloPtr>& list,
                                                            int level = 1);
    static int getDefenseValue(const std::vector<QuenloPtr>& group, bool withScavenging = false);
    static int getKillPower(const std::vector<QuenloPtr>& group);
    static int getBuildDaysMinus(const std::vector<QuenloPtr>& crew);
    static std::string listQuenloNames(const std::vector<QuenloPtr>& list);
};

}  // namespace haldrune
