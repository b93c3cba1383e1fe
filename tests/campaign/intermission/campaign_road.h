// The campaign road's two halves as a player plays them on the demo content set, for the test that plays the whole
// road: the first map from the title to its stage clear (the player's and the
// enemy's phases, the reinforcements, the clear), and the intermission from its top menu to the second map's first
// player phase (an upgrade bought with the funds, the shop, a save to a slot, the soft reset to the title, the load
// of that slot, the way out to the second scenario and its sortie).
#pragma once
#include "campaign/intermission/intermission_walk.h"
#include "data/records/master_rows.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

namespace campaign {

// The crew the gunner heads as the road saw it: its pilots, main pilot first (the unit rules' crew list of the
// gunner's unit), and whether every unit of the Bulwark (his and the loader's) has his squad as its owner.
struct CrewRecord {
    std::vector<int32_t> pilots;
    bool oneSquad = false;
    bool operator==(const CrewRecord&) const = default;
};
void PrintTo(const CrewRecord& crew, std::ostream* out);
CrewRecord GunnerCrew();

// What one play of the first map showed.
struct FirstMapRecord {
    std::vector<StateMark> marks;
    FrameProbe title, dialogue, map, battle, battleScene;
    // The animated battle's attack: its weapon, and the weapon animation and cut-in its scene played.
    WeaponRecord attackWeapon{};
    int32_t weaponAnimation = -1;
    int32_t cutIn = -1;
    bool targetGaugeStarted = false;  // the reaction started the target's side panel's EN gauge
    std::string speaker;  // the first speaker the scene's quote window named
    bool transformOffered = false;
    int32_t spiritSpBefore = -1;
    int32_t spiritSpAfter = -1;
    int enemiesSeen = 0;
    int reinforcementTurn = -1;
    int turns = 0;
    int playerSquadsAtClear = -1;
    int enemySquadsAtClear = -1;
    int32_t enemiesShotDown = 0;
    // "pilot hp/max exp level" of each player unit in play at the clear, in squad order.
    std::vector<std::string> units;
    bool fordFlag = false;
    bool bridgeFlag = false;
    // The pilots of the army's units (squads of kind 4) at the clear, in squad order.
    std::vector<int32_t> army;
    // Seen while the road read on: the stage's shot-down check ran its raider event (it sets local flag 22), and
    // how many times a raider's last words (the death message of its pilot's record) were shown.
    bool raiderEventRan = false;
    int raiderLastWords = 0;
    // The gunner's mortar (a map weapon aimed at a cell) as the road fired it: the turn (-1 never), the weapon slot
    // the map-weapon attack was given, its target's HP before and after and the damage the simplified display
    // showed on it, the target's level and what defeating it is worth (its robot's and its pilot's experience
    // values), the gunner's level and experience before and after, both pilots' Will at the shot.
    int mortarTurn = -1;
    int32_t mortarSlot = -1;
    int32_t mortarTargetHpBefore = -1;
    int32_t mortarTargetHpAfter = -1;
    int32_t mortarShownDamage = -1;
    int32_t mortarTargetLevel = -1;
    int32_t mortarTargetExperienceValues = -1;
    int32_t mortarGunnerLevel = -1;
    int32_t mortarExpBefore = -1;
    int32_t mortarExpAfter = -1;
    int32_t mortarGunnerWill = -1;
    int32_t mortarTargetWill = -1;
    // Where the road saw the map left (the stage's end): "turn <n>, after <squad>'s action" or "turn <n>, in the
    // enemy's phase or the next start".
    std::string mapLeftAt;
    // The gunner's crew at the first player phase; the loader (his sub pilot) as the road last saw her on the map:
    // "exp <n> level <n> kills <n>".
    CrewRecord gunnerCrewAtStart;
    std::string loaderAtClear;
};

// A player unit as the road last saw it on the map.
struct PlayerUnitSnapshot {
    int32_t pilotId = -1;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t exp = 0;
    int32_t level = 0;
    int32_t kills = 0;
};

// What one play of the intermission showed, from its top scene on.
struct IntermissionRecord {
    int32_t moneyAtTopScene = 0;
    int32_t chipsAtTopScene = 0;
    FrameProbe menu;
    std::vector<int32_t> armyAtTopScene;  // the pilots of the army's units
    int32_t upgradeListPhase = -1;
    std::vector<int32_t> upgradeListPilots;  // the pilots of the upgrade list's units
    // After the hero's upgrade through the upgrade list, the second way to the scene: the robot list, his status page, its scene request (left without buying).
    int32_t robotListPhase = -1;
    int32_t statusPhase = -1;
    bool statusOnHero = false;
    int32_t statusUpgradeScenePhase = -1;
    bool statusUpgradeSceneOnHero = false;
    int32_t moneyAfterStatusScene = 0;
    int32_t partStockAfter = 0;
    std::vector<int32_t> lineup;  // {part kind, price} of the three line-up slots
    int32_t savedSlotEntry = -1;
    std::size_t savedSize = 0;
    uint64_t savedDigest = 0;
    std::vector<MainSeq> softResetToTitle;
    int32_t titleItem = -1;
    std::vector<MainSeq> loadToTopScene;
    int32_t moneyAtTitle = -1;
    uint64_t loadedDigest = 0;
    int32_t moneyAfterLoad = 0;
    int32_t chipsAfterLoad = 0;
    int32_t hpLevelAfterLoad = -1;
    int32_t maxHpAfterLoad = 0;
    bool keywordSeenAfterLoad = false;
    std::vector<int32_t> armyAfterLoad;
    // Squads in play on the second map whose unit holds a free group record or another squad's unit's.
    int secondMapGroupRecordFaults = 0;
    int32_t secondMapNumber = -1;
    int32_t secondTurn = -1;
    // The gunner's crew at the top scene, after the load and on the second map's first player phase.
    CrewRecord gunnerCrewAtTopScene;
    CrewRecord gunnerCrewAfterLoad;
    CrewRecord gunnerCrewOnSecondMap;
};

// FNV-1a over a stage image with its main checksum (bytes 0 and 1) and the play time taken as zero: the clock runs
// between a save and the rebuild after its load.
uint64_t StageImageDigest(std::span<const uint8_t> image);

// The states of one machine in order; the frame it first entered a state on (-1 never); how often it entered it.
std::vector<int32_t> StatesOf(const std::vector<StateMark>& marks, char machine);
int64_t FirstFrameOf(const std::vector<StateMark>& marks, char machine, int32_t state);
int CountOf(const std::vector<StateMark>& marks, char machine, int32_t state);

// The first map's clear as the road plays it: the bridge chosen, five raiders met (four at the start, one of the third
// turn), the gunner's mortar fired on the raider at the gate, four shot down by the player and the one at the gate
// withdrawn, the stage won on the fourth turn, the player's squads (and the carrier that joined) all in play with the
// HP, experience and level the road gives them, and the army the clear formed.
void ExpectFirstMapClear(const FirstMapRecord& record);

class CampaignRoadFixture : public IntermissionFixture {
protected:
    // The first map from the title's opening to the stage clear's soft reset; a test failure where it cannot go on.
    // The hero attacks on the first turn (shown by the animated battle scene), the gunner and the Shift every turn
    // (the simplified display), the gunner's first turn casting its first spirit command on the hero, its third
    // firing the mortar. A test failure names where the map was left when the stage ends before the fourth turn.
    void PlayFirstMap(FirstMapRecord& record);
    // The intermission from its top scene, with the hero's unit upgraded (HP two levels) through the menus, to the
    // second map's first player phase; a test failure where it cannot go on.
    void PlayIntermission(IntermissionRecord& record);

    // The first unit of a robot in the roster, null when none.
    static vela::mt::Coordinator* UnitOfRobot(int32_t robotId);
    // The pilot ids of the army's units, in the army's order.
    static std::vector<int32_t> ArmyPilots();

private:
    // One player squad's turn on the first map: a spirit command on `spiritTarget` when given, a move next to the
    // nearest enemy and an attack on it with the first weapon (shown by the animated scene when `animated`), else
    // wait.
    void ActWith(rask::mt::TagDun* squad, rask::mt::TagDun* spiritTarget, FirstMapRecord& record, bool animated);
    // The gunner's mortar fired on the nearest enemy within its reach whose cell is the only squad's within the
    // mortar's area: one step to a free cell that keeps the enemy in reach, "Attack", the mortar, the point on the
    // enemy's cell and "Ok" twice (the point placed, the area fired).
    void FireMortar(rask::mt::TagDun* gunner, FirstMapRecord& record);
    // Reads on (as ReadOnUntil) until the player has control or the map is left (the stage's end); true on either.
    bool ReadOnToPlayerControl(FirstMapRecord& record);
    // Called on every frame the road reads on: the raider event's flag, each new showing of the last words, and
    // on the map loop the player's units and the enemies in play.
    void WatchMap(FirstMapRecord& record);

    bool lastWordsShown_ = false;
    std::vector<PlayerUnitSnapshot> lastSeen_;
    int enemiesSeenLast_ = -1;
    std::string loaderSeen_;
};

}  // namespace campaign
