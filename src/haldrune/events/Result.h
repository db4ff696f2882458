#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class Quenlo;
class MapSquare;
class Mission;
class Equipment;
using QuenloPtr = std::shared_ptr<Quenlo>;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using MissionPtr = std::shared_ptr<Mission>;
using EquipmentPtr = std::shared_ptr<Equipment>;

// An event report. The effects it is given are applied to the game at once;
// the report is their record. One of its candidate texts is drawn the first
// time the text is read.
class Result : public std::enable_shared_from_this<Result> {
public:
    static inline const std::string TYPE_WIN = "win";
    static inline const std::string TYPE_ATTACK = "attack";
    static inline const std::string TYPE_EVENT = "event";
    static inline const std::string TYPE_OPTIONS = "options";
    static inline const std::string TYPE_OPTIONS_OUTCOME = "outcome";
    static inline const std::string TYPE_MISSION = "mission";
    static inline const std::string TYPE_TECH = "tech";
    static inline const std::string TYPE_STARVATION = "starvation";
    static inline const std::string TYPE_NOTHING = "nothing";
    // The order of the results pages.
    static inline const std::vector<std::string> TYPES = {"win",     "attack", "starvation", "tech",
                                                          "options", "event",  "mission",    "nothing"};

    static inline const std::string STAT_KILLED_QUENLOS = "killedQuenlos";
    static inline const std::string STAT_INJURED_QUENLOS = "injured";
    static inline const std::string STAT_FOOD = "food";
    static inline const std::string STAT_FOUND_QUENLOS = "foundQuenlos";
    static inline const std::string STAT_MORALE = "morale";
    static inline const std::string STAT_HOUSES = "houses";
    static inline const std::string STAT_SQUARES = "squares";
    static inline const std::string STAT_KILLED_ZOMBIES = "killedZombies";
    static inline const std::string STAT_EQUIPMENT = "equipment";
    static inline const std::string STAT_DEFENSE = "defense";
    static inline const std::vector<std::string> STATS = {
        STAT_KILLED_QUENLOS, STAT_INJURED_QUENLOS, STAT_FOOD,           STAT_FOUND_QUENLOS, STAT_MORALE,
        STAT_HOUSES,         STAT_SQUARES,         STAT_KILLED_ZOMBIES, STAT_EQUIPMENT,     STAT_DEFENSE};

    // Without a mentioned survivor, one is drawn among the involved who can be hurt.
    Result(std::string type, const std::optional<std::string>& title = std::nullopt,
           const MapSquarePtr& square = nullptr, const std::optional<std::string>& text = std::nullopt,
           const QuenloPtr& mentioned = nullptr, const std::vector<QuenloPtr>& involved = {});
    virtual ~Result() = default;

    // A blank page: type "nothing", an empty title and one empty text.
    static std::shared_ptr<Result> nullResult();
    // The two-line caption of a stat icon; "" for an unknown key.
    static std::string getStatTooltip(const std::string& key);

    int day = 0;
    std::string type;
    MissionPtr injuryMission;
    std::vector<MapSquarePtr> squares;
    // Shared, so that a report standing in for another can take over its table.
    std::shared_ptr<std::map<std::string, int>> statChanges = std::make_shared<std::map<std::string, int>>();
    std::vector<std::string> possibleText;
    std::vector<QuenloPtr> killedQuenlos;
    std::vector<QuenloPtr> injuredQuenlos;
    std::vector<QuenloPtr> foundQuenlos;
    std::vector<EquipmentPtr> foundEquipment;
    std::vector<EquipmentPtr> lostEquipment;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(const std::optional<std::string>& title);
    // The shown text, drawn from the candidates on first read; none without any.
    std::optional<std::string> text();
    void addText(const std::string& text, const QuenloPtr& about = nullptr);

    MapSquarePtr square() const { return squares.empty() ? nullptr : squares.front(); }
    void setSquare(const MapSquarePtr& square);
    const QuenloPtr& mentionedQuenlo() const { return mentionedQuenlo_; }
    QuenloPtr reportingQuenlo();
    void setReportingQuenlo(const QuenloPtr& quenlo) { reportingQuenlo_ = quenlo; }
    std::vector<QuenloPtr> quenlosClone() const { return involved_; }

    void addStatChange(const std::string& key, int n);
    int getStatChange(const std::string& key) const;
    std::string getStatChangeText(const std::string& key) const;

    void addFood(int n);
    int addMorale(int n);
    void addEquipment(const EquipmentPtr& item);
    void loseEquipment(const EquipmentPtr& item);
    void killMentionedQuenlo(const std::string& cause);
    void addFoundQuenlo(const QuenloPtr& quenlo);
    void addInjuredQuenlo(const QuenloPtr& quenlo);
    void addKilledQuenlo(const QuenloPtr& quenlo, bool loseHappiness = true);
    // Pictures that survivor on the page, with no stat.
    void showReportingQuenlo();
    void showMentionedQuenlo();

    std::string toString() const;

private:
    std::optional<std::string> title_;
    std::optional<std::string> chosenText_;
    QuenloPtr mentionedQuenlo_;
    QuenloPtr reportingQuenlo_;
    std::vector<QuenloPtr> involved_;

    bool plural() const { return involved_.size() > 1; }
};

using ResultPtr = std::shared_ptr<Result>;

}  // namespace haldrune
