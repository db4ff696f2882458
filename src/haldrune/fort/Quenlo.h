#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class Equipment;
class Mission;
class Result;
class QuenlosListItem;
using EquipmentPtr = std::shared_ptr<Equipment>;
using MissionPtr = std::shared_ptr<Mission>;

// One survivor of the game in progress, living or dead. Whether he is idle,
// away, on a post or injured is never stored: it follows from the crews of
// the fort's missions.
class Quenlo : public std::enable_shared_from_this<Quenlo> {
public:
    static inline const std::string SKILL_LEADING = "Leading";
    static inline const std::string SKILL_SOLDIERING = "Soldiering";
    static inline const std::string SKILL_SCAVENGING = "Scavenging";
    static inline const std::string SKILL_BUILDING = "Building";
    static inline const std::string SKILL_SCIENCE = "Science";
    static inline const std::string SKILL_NONE = "none";
    static const std::vector<std::string> SKILLS;
    static const std::vector<std::string> SKILLS_PLUS_NONE;

    static inline const std::string NPC_MAIN_LEADER = "MainLeader";
    static inline const std::string NPC_CURE_SCIENTIST = "CureScientist";
    static inline const std::string NPC_CURE_ASSISTANT = "CureAssistant";
    static inline const std::string NPC_GANGS_DEFECTOR = "GangsDefector";
    static inline const std::string NPC_EMBRACE_WRITER = "EmbraceWriter";
    static inline const std::string NPC_AIRPORT_BUILDER = "AirportBuilder";
    static inline const std::string NPC_SELFISH_DISCOVERER = "SelfishDiscoverer";
    static inline const std::string NPC_SELFISH_BLACKMAILER = "SelfishBlackmailer";
    static inline const std::string NPC_CANNIBAL_WORKER = "CannibalWorker";

    // Portrait labels: names of parts of the survivor art.
    static const std::vector<std::string> FACES_MALE;
    static const std::vector<std::string> FACES_FEMALE;
    static const std::vector<std::string> HAIR_MALE;
    static const std::vector<std::string> HAIR_FEMALE;
    static const std::vector<std::string> ACCESSORIES_MALE;  // weighted: repeats count
    static const std::vector<std::string> ACCESSORIES_FEMALE;
    static const std::vector<std::string> ACCESSORIES_MALE_UNIQUE;  // the leader editor's order
    static const std::vector<std::string> ACCESSORIES_FEMALE_UNIQUE;
    static const std::vector<std::string> HAIR_COLLISIONS_MALE;
    static const std::vector<std::string> HAIR_COLLISIONS_FEMALE;
    static inline const std::string EYEPATCH_MALE = "accessoryeyepatch";
    static inline const std::string EYEPATCH_FEMALE = "femaleaccessoryeyepatch";

    // A quenloId of 0 takes the next id: 1 while no fort exists (the new-game
    // leader), otherwise the fort's counter raised by one.
    Quenlo(const std::optional<std::string>& name, bool isMale, int numMissions, int quenloId,
           const std::optional<std::string>& howDied, bool dead, const std::string& face,
           const std::string& hair, const std::string& accessory, const std::string& outfit,
           const std::optional<std::string>& npcValue);
    ~Quenlo();
    Quenlo(const Quenlo&) = delete;
    Quenlo& operator=(const Quenlo&) = delete;

    // His row in the survivor lists, made first; redrawn after every change
    // that it shows.
    std::shared_ptr<QuenlosListItem> listItem;

    std::optional<std::string> firstName;
    std::optional<std::string> nickName;
    std::optional<std::string> lastName;
    int numMissions = 0;
    bool isMale = true;
    std::optional<std::string> howDied;
    int quenloId = 0;
    std::string face;
    std::string hair;
    std::string accessory;
    std::string outfit;
    std::optional<std::string> npcValue;

    static std::string makeQuenloName(const std::optional<std::string>& first,
                                      const std::optional<std::string>& nick,
                                      const std::optional<std::string>& last);
    static double getDiminishingPower(double value);
    static std::string getJobName(const std::optional<std::string>& skill);

    // ---- names ----------------------------------------------------------------
    std::string quenloName() const;
    // Parses a full name into its three parts.
    void setQuenloName(const std::string& name);
    std::string casualName() const;
    std::string formalName() const;
    void loseEye();

    // ---- skills --------------------------------------------------------------------
    void adjustSkill(const std::string& skill, int delta);
    void recalculateSkills();
    int getSkillValue(const std::string& skill) const;
    int getSkillRaw(const std::string& skill) const;
    int getSkillLevel(const std::string& skill) const;
    double getDiminishingSkillPower(const std::string& skill) const;
    int totalSkill() const;
    const std::string& highestSkill() const { return highestSkill_; }
    int highestLevel() const;
    std::vector<std::string> orderedSkills() const;

    // ---- status, from the fort's missions ---------------------------------------------
    MissionPtr mission() const;
    bool isIdle() const { return mission() == nullptr; }
    bool onStartedMission() const;
    bool isInjured() const;
    bool isUnhurtable() const;
    bool hasDog() const;
    bool dead() const { return dead_; }
    void setDead(bool dead);
    const EquipmentPtr& equipment() const { return equipment_; }
    // Only the item's holder rule calls this; it keeps both sides in step.
    void setEquipment(const EquipmentPtr& item);

    // ---- chances ----------------------------------------------------------------------
    double weightOfDying() const;
    int chanceOfInjury() const;

    // Leaves the current mission; a mission left without crew is cancelled,
    // with a "Mission Cancelled" report when its kind asks for one. asInjured
    // tells the texts that he is leaving because he is being injured.
    void leaveMission(bool asInjured = false);
    // The "Mission Cancelled" report of a mission he was the last one on.
    std::shared_ptr<Result> missionCancelledReport(const MissionPtr& mission, bool asInjured);

    std::string toString() const;

private:
    std::string highestSkill_ = SKILL_NONE;
    bool dead_ = false;
    EquipmentPtr equipment_;
    // The five skills by their place in SKILLS, or -1 for another name.
    static int skillIndex(const std::string& skill);
    // Kept by their place in SKILLS: skills are read many times a day.
    std::array<int, 5> rawSkills_{};
    std::array<int, 5> skills_{};
    // Raw values given for names outside the five, kept as they came.
    std::map<std::string, int> otherRawSkills_;
};

using QuenloPtr = std::shared_ptr<Quenlo>;

}  // namespace haldrune
