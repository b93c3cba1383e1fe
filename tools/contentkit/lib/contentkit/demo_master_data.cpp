#include "contentkit/demo_master_data.h"
#include "contentkit/demo_cast.h"
#include "contentkit/scenario_content.h"
#include "contentkit/status_image_content.h"

#include "data/providers/bgm_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace contentkit {

namespace {

constexpr uint32_t kProtagonistListA[8] = {0xC8D0001A, 0xC8D0011A, 0xC8D0021A, 0xC8D0031A,
                                           0xC8D0041A, 0xC8D0051A, 0xC8D0061A, 0xC8D0071A};
constexpr uint32_t kProtagonistListB[8] = {0xC8E0001A, 0xC8E0011A, 0xC8E0021A, 0xC8E0031A,
                                           0xC8E0041A, 0xC8E0051A, 0xC8E0061A, 0xC8E0071A};
// Pilots that the unit exchange rules name.
constexpr uint32_t kExchangePilots[8] = {0x99D00116, 0x99D00317, 0x9AB00117, 0x9B900211,
                                         0x9B900311, 0x9BA00012, 0x9BA00112, 0x9BB00013};
// Robots that the shape-change catalogue and the unit exchange rules name.
constexpr uint32_t kRuleRobots[] = {
    0x03000002, 0x03000102, 0x03000202, 0x03000302, 0x03000402, 0x03000502, 0x03000602, 0x03000702, 0x03000802,
    0x03000902, 0x03200002, 0x03200102, 0x03800004, 0x03800104, 0x05A0060B, 0x05A0070B, 0x05A0080B, 0x05A0090B,
    0x05A00A0B, 0x05A00B0B, 0x05A00C0B, 0x05A00D0B, 0x05B0000B, 0x05B0010B, 0x05B0020B, 0x05B0030B, 0x05D0000B,
    0x05D0010B, 0x0820000E, 0x0820010E, 0x0820020E, 0x0820030E, 0x0820040E, 0x0820050E, 0x0820060E, 0x0820070E,
    0x0820080E, 0x08A0030F, 0x0C200416, 0x15500114, 0x15500214, 0x23F00003, 0x23F00103, 0x23F00203, 0x23F00303,
    0x23F00403, 0x23F00503, 0x23F00603, 0x23F00703, 0x23F00803, 0x23F00903, 0x28E00010, 0x32A00016, 0x0DD00012,
    0x0DD00112, 0x15500014, 0x15600014, 0x15D00017, 0x19900011};

// The script names of the roster pilots and robots that the first stage's player squads take (none for the others):
// the form triple's pilot and its three forms, and the gunner.
constexpr uint64_t kDemoPlayerPilotFlag = 0x80000;
// The protagonist pilots' flag: their names follow the stored name records, their commands the birthday's set.
constexpr uint64_t kNameEditablePilotFlag = 0x20000;
// The numbers (FillPilotStats' row) of the hero, whichever pilot flies as the hero.
constexpr int kHeroStatsRow = 0;
// The last words said when a pilot is shot down: the fixed pilot's, then the first map's raiders'.
constexpr std::array<const char*, 2> kDemoLastWords = {"No... not here! I'm not done yet!",
                                                      "Tch... the boss won't like this!"};

// The roster's pilots with a pilot id proper (bit 31): the player's; the crew's two are not.
bool IsDemoPlayerRosterPilot(int32_t id) {
    return id == kDemoPairPilotId || id == kDemoSecondPairPilotId || id == kDemoGroupPilotId;
}

// The robots those pilots fly in the roster carry the player's robot flag (definition flag bit 36): a flagged robot is
// one record for every unit that takes it.
bool IsDemoPlayerRosterRobot(int32_t id) {
    for (const DemoRosterUnit& unit : kDemoRoster) {
        if (unit.robotId == id && IsDemoPlayerRosterPilot(unit.pilotId)) return true;
    }
    return false;
}

std::string_view DemoStagePilotCode(int32_t id) {
    if (id == kDemoTriplePilotId) return "PL_SHIFT";
    if (id == kDemoPairPilotId) return "PL_GUNNER";
    return {};
}

// The cast (the pilots a player meets on the road) go by their names, family and given names, unless a language
// folder has a name of its own for them; the rest by `otherName`.
PilotDefinition& AddDemoPilot(MasterDataSet& set, int32_t id, uint64_t flags, std::string_view otherName,
                              std::string_view code, std::string_view languageName = {}) {
    const DemoCastMember* cast = FindDemoCastMember(id);
    if (!languageName.empty()) return set.AddPilot(id, flags, languageName, code);
    if (cast == nullptr) return set.AddPilot(id, flags, otherName, code);
    return set.AddPilot(id, flags, cast->name, code, cast->familyName, cast->givenName);
}

// The frames a player meets on the road go by their names and their weapons' names; the rest by numbered ones.
RobotDefinition& AddDemoRobot(MasterDataSet& set, int32_t id, uint64_t flags, int r, std::string_view code,
                              const std::vector<int32_t>& slots) {
    const DemoFrame* frame = FindDemoFrame(id);
    if (frame == nullptr) return set.AddRobot(id, flags, "Frame " + std::to_string(r), code, slots);
    return set.AddRobot(id, flags, frame->name, code, slots, frame->weapons);
}

std::string_view DemoStageRobotCode(uint32_t id) {
    switch (id) {
        case 0x0820000E: return "RB_SHIFT_A";
        case 0x0820010E: return "RB_SHIFT_B";
        case 0x0820020E: return "RB_SHIFT_C";
        case static_cast<uint32_t>(kDemoThemeRobotA): return "RB_SPARE";  // the first stage's reward, without pilot
        case static_cast<uint32_t>(kDemoCadetRobotId): return "RB_CADET";  // the cadet's, from the first stage's clear
        default: return {};
    }
}

constexpr int kGrowthTypes = 4;
constexpr int kGrowRowsPerType = 3;
constexpr int kPartRows = 87;
constexpr int kBrtSpRows = 294;
constexpr int kKeywordCount = kDemoKeywordCount;

void FillPilotStats(PilotDefinition& pilot, int n) {
    pilot.definitionNumber = n;
    pilot.sex = 1;  // male unless the pilot is named a woman below
    pilot.baseMaxSp = static_cast<uint8_t>(40 + n % 20);
    for (int s = 0; s < 6; ++s) pilot.baseStats[s] = static_cast<uint8_t>(100 + (n * 7 + s * 11) % 60);
    for (int t = 0; t < 4; ++t) pilot.baseTerrain[t] = static_cast<uint8_t>((n + t) % 3);
    pilot.growthType = static_cast<uint8_t>(n % kGrowthTypes);
    pilot.willChangeType = static_cast<uint8_t>(n % 5);
    pilot.experienceValue = static_cast<uint16_t>(40 + 5 * (n % 12));
    for (int k = 0; k < 8; ++k) pilot.skillRows[k] = static_cast<uint16_t>(k < 2 ? 1 + (n + k) % 20 : 0);
    for (int k = 0; k < 6; ++k) pilot.spirits[k] = {static_cast<uint8_t>(1 + (n + k * 5) % 35),
                                                    static_cast<uint8_t>(1 + k * 6), static_cast<uint8_t>(10 + k * 5),
                                                    {}};
}

// The usable parts "*" to "5" (codes 42 to 53): their names and their two descriptions (texts 1, 5 and 8).
struct DemoConsumableText {
    const char* name;
    const char* description;
    const char* secondDescription;
};
constexpr DemoConsumableText kDemoConsumableTexts[] = {
    {"Energy Pack", "Restores up to 250 EN of one robot.", "A spare energy cell."},
    {"Ammo Pack", "Refills the ammunition of one robot's weapons.", "Spare magazines for every weapon."},
    {"Repair Kit", "Restores up to 6000 HP of one robot.", "A set of field repair tools."},
    {"Full Repair Kit", "Restores HP and EN of one robot fully and refills its ammunition.", "A complete overhaul."},
    {"Field Kit", "Restores up to 5000 HP and 100 EN of every squad in range.", "Shared with the whole squad."},
    {"SP Drink S", "Restores up to 10 SP of one pilot.", "A light tonic."},
    {"SP Drink M", "Restores up to 30 SP of one pilot.", "A strong tonic."},
    {"SP Drink L", "Restores up to 50 SP of one pilot.", "The strongest tonic."},
    {"Battle Flag", "Raises a squad's battle counter by 5.", "Lifts a squad's spirits."},
    {"Command Chip", "Gives one robot a special order.", "A sealed order."},
    {"Jamming Pod", "Acts on the units in an area.", "Covers the chosen area."},
    {"Flare Pod", "Acts on the units in an area.", "Lights up the chosen area."},
};
static_assert(std::size(kDemoConsumableTexts) == kDemoLastConsumablePart - kDemoFirstConsumablePart + 1);

// The texts of a part kind: the consumables', the rule parts' and, for the rest, a fitting of its column group (kind
// % 4: 1 adds HP, 2 armour, 0 and 3 nothing in battle) in the grade kind / 4 + 1.
struct DemoPartText {
    std::string name;
    std::string effect;
    std::string description;
    std::string secondDescription;
};
DemoPartText DemoPartTexts(int kind) {
    if (kind >= kDemoFirstConsumablePart && kind <= kDemoLastConsumablePart) {
        const DemoConsumableText& text = kDemoConsumableTexts[kind - kDemoFirstConsumablePart];
        return {text.name, text.secondDescription, text.description, text.secondDescription};
    }
    switch (kind) {
        case kDemoWillPart:
            return {"Fury Circuit", "Mobility +20 at Will 130", "Mobility +20 once the pilot's Will reaches 130.",
                    "Wakes when the pilot is roused."};
        case kDemoTerrainPart:
            return {"Sky Adapter", "Air rank changed", "Changes the robot's rank in the air.", "Tuned for the air."};
        case kDemoFlightPart:
            return {"Flight Unit", "Flight", "Lets the robot fly.", "A pair of lift fans."};
        case kDemoMovePart: return {"Booster", "Movement +1", "Movement +1.", "A spare thruster."};
        case kDemoSpPart:
            return {"Focus Chip", "Maximum SP +20", "Raises the pilot's maximum SP by 20.", "Clears the head."};
        default: break;
    }
    static constexpr const char* kGrades[] = {"I",    "II",  "III",  "IV",  "V",   "VI",    "VII",   "VIII",
                                              "IX",   "X",   "XI",   "XII", "XIII", "XIV",  "XV",    "XVI",
                                              "XVII", "XVIII", "XIX", "XX", "XXI", "XXII"};
    static_assert(std::size(kGrades) * 4 >= kPartRows);
    const std::string grade = kGrades[kind / 4];
    switch (kind % 4) {
        case 1:
            return {"Hull Plate " + grade, "HP +500", "Adds 500 to the robot's maximum HP.", "A bolted hull plate."};
        case 2:
            return {"Armour Plating " + grade, "Armour +100", "Adds 100 to the robot's armour.", "Layered plating."};
        case 3: return {"Servo Kit " + grade, "Fitting", "A set of spare servos for the joints.", "Standard issue."};
        default: return {"Sensor Unit " + grade, "Fitting", "A spare sensor head.", "Standard issue."};
    }
}

// A few parts with the columns the derived robot values read: a required-Will part, a terrain override, a
// flight grant, movement and SP parts.
void FillPartEffects(BoostPartRow& row, int kind) {
    switch (kind) {
        case kDemoWillPart:
            row.requiredWill = 130;
            row.mobility = 20;
            break;
        case kDemoTerrainPart: row.terrainOverride = 1; break;
        case kDemoFlightPart: row.movementGrant = 1; break;
        case kDemoMovePart: row.movement = 1; break;
        case kDemoSpPart: row.special113 = 3; break;
        default: break;
    }
    // The consumables 42..53 add nothing while equipped; the SP parts 47..49 carry their SP amount in byte 96.
    if (kind >= kDemoFirstConsumablePart && kind <= kDemoLastConsumablePart) {
        row.maxHp = 0;
        row.armour = 0;
        if (kind >= 47 && kind <= 49) row.displayValue = static_cast<uint8_t>(kDemoSpPartAmounts[kind - 47]);
    }
}

// The spirit commands: our names and descriptions, and the target each kind's effect needs (side 0 own, 1 allies,
// 2 enemies; scope 0 one, 1 area, 2 all, 3 squad). Flag bit 0: the user's own squad may be listed among the
// targets of an area or all-units kind; bit 2: the holders of the kind are searched for a unit that needs it.
struct DemoSpirit {
    const char* name;
    const char* description;
    uint8_t side;
    uint8_t scope;
    uint8_t flags;
};
constexpr DemoSpirit kDemoSpirits[35] = {
    {"Fervor", "Doubles the damage of the next attack.", 0, 0, 0},
    {"Soul", "Raises the damage of the next attack to 2.2 times.", 0, 0, 0},
    {"Phase Step", "The next enemy attack misses.", 0, 0, 0},
    {"Iron Skin", "Cuts the damage of the next hit to one eighth.", 0, 0, 0},
    {"Guard Wall", "Cuts damage to a quarter until the next phase.", 0, 0, 0},
    {"Keen Sense", "Hit and evasion +30 until the next phase.", 0, 0, 0},
    {"True Aim", "Attacks hit for certain until the next phase.", 0, 0, 0},
    {"Lock On", "An ally's attacks hit for certain until its next phase.", 1, 0, 4},
    {"Clarity", "Sure hit and one dodge at once.", 0, 0, 0},
    {"Swift", "Movement +3 until the next move ends.", 0, 0, 0},
    {"Second Wind", "Act once more, or keep an action after the next one.", 0, 0, 0},
    {"Patch", "Restores 30 % of an ally's HP.", 1, 0, 4},
    {"Restore", "Restores an ally's HP in full.", 1, 0, 4},
    {"Mend", "Restores up to 3000 HP of the allies next to the user.", 0, 1, 5},
    {"Overhaul", "Restores up to 6000 HP of an allied squad.", 1, 3, 4},
    {"Resupply", "Refills an ally's EN and ammunition.", 1, 0, 4},
    {"Cheer", "Will +10 for the whole crew.", 0, 0, 0},
    {"Rally", "Will +30 for the whole crew.", 0, 0, 0},
    {"Encourage", "Will +10 for an ally's crew.", 1, 0, 4},
    {"Vanguard", "Strikes first in the next exchange.", 0, 0, 0},
    {"Long Sight", "Weapon range +2 until the next phase.", 0, 0, 0},
    {"Quick Draw", "Every weapon can be used after moving.", 0, 0, 0},
    {"Dread", "Lowers an enemy crew's Will by 10.", 2, 0, 0},
    {"Hex", "Halves an enemy's hit chance until its phase ends.", 2, 0, 0},
    {"Ardor", "Sure hit, dodge and double damage, Will +20, and the squad's luck.", 0, 0, 0},
    {"Zeal", "Sure hit, guard and double damage, Will +20, and the squad's speed.", 0, 0, 0},
    {"Fortune", "Doubles the money of the next enemy defeated.", 0, 0, 0},
    {"Bounty", "Doubles the money an ally earns next.", 1, 0, 4},
    {"Insight", "Doubles the experience of the next battle.", 0, 0, 0},
    {"Study", "Doubles the experience an ally earns next.", 1, 0, 4},
    {"Curse", "Every enemy takes more damage and deals less until its phase ends.", 2, 2, 0},
    {"Field Repair", "Restores up to 5000 HP of every ally.", 1, 2, 5},
    {"Refresh", "Restores 30 SP of an ally's pilot.", 1, 0, 4},
    {"Mirage", "An ally dodges the next enemy attack.", 1, 0, 4},
    {"Renewal", "Restores half of the HP, cures ailments and brings luck and insight.", 0, 3, 0},
};

// The hero's commands, all learned from level 1: one of each target class (self, the area around the caster, one
// ally, all allies, one enemy, all enemies), each within the SP a new game starts him with (21).
constexpr SpiritSlot kDemoHeroSpirits[6] = {
    {kDemoHeroSpiritCodes[0], 1, 12, {}}, {kDemoHeroSpiritCodes[1], 1, 20, {}}, {kDemoHeroSpiritCodes[2], 1, 15, {}},
    {kDemoHeroSpiritCodes[3], 1, 20, {}}, {kDemoHeroSpiritCodes[4], 1, 10, {}}, {kDemoHeroSpiritCodes[5], 1, 18, {}},
};

// The gunner's second slot: Keen Sense (hit and evasion +30 until the next phase), learned at level 1, 15 SP.
constexpr SpiritSlot kDemoGunnerKeenSense = {kDemoGunnerKeenSenseCode, 1, 15, {}};

// A weapon row of a robot's weapon set by slot number.
WeaponRecord& DemoWeapon(MasterDataSet& set, int32_t robotId, int32_t slot) {
    for (const WeaponSet& weapons : set.weaponSets) {
        if (weapons.robotId != robotId) continue;
        const auto first = reinterpret_cast<uintptr_t>(weapons.entries);
        for (int32_t i = 0; i < weapons.count; ++i) {
            WeaponRow& row = set.weapons[first + static_cast<size_t>(i)];
            if (row.slotNumber == slot) return row.record;
        }
    }
    return set.weapons.front().record;
}

// Ammunition and EN weapons, the Bulwark's cannon, a map weapon of each kind (1 around the user, 2 around a point, 4 in a direction, with
// the map animations 4, 10 and 5: effects 115..118, 123 and 119..122 of the effect package), the two weapons of
// combination row 7 and the three of combination row 8.
void FillDemoWeapons(MasterDataSet& set) {
    WeaponRecord& rifle = DemoWeapon(set, kDemoFirstRobotId, 0);
    rifle.baseAmmo = 8;
    rifle.attributes = 0x20;
    rifle.baseHit = 10;
    WeaponRecord& beam = DemoWeapon(set, kDemoFirstRobotId, 1);
    beam.baseEnCost = 15;
    beam.attributes = 0x40;
    WeaponRecord& burst = DemoWeapon(set, kDemoFirstRobotId, 2);
    burst.mapWeaponKind = 1;
    burst.areaShape = 1;
    burst.enemiesOnly = 1;
    burst.baseEnCost = 40;
    burst.mapAnimation = 4;
    // The Bulwark's cannon breaks a raider in one hit, also after a move: the first stage's enemies are won by it.
    WeaponRecord& cannon = DemoWeapon(set, kDemoFixedRobotId, 0);
    cannon.basePower = 4000;
    cannon.maxRange = 3;
    cannon.attributes = 0x20;
    WeaponRecord& mortar = DemoWeapon(set, kDemoFixedRobotId, 1);
    mortar.mapWeaponKind = 2;
    mortar.areaShape = 3;
    mortar.pointRadius = 2;
    mortar.baseAmmo = 1;
    mortar.maxRange = 6;
    mortar.mapAnimation = 10;
    mortar.attributes = 0x20;  // also after a move: the first stage's road fires it from where the gunner steps to
    WeaponRecord& sweep = DemoWeapon(set, kDemoCarrierRobotId, 0);
    sweep.mapWeaponKind = 4;
    sweep.areaShape = 5;
    sweep.baseAmmo = 2;
    sweep.mapAnimation = 5;
    for (auto [robot, slot] : {std::pair{kDemoComboRobotA, 8}, std::pair{kDemoComboRobotB, 5}}) {
        WeaponRecord& combo = DemoWeapon(set, robot, slot);
        combo.attributes = 0x10;
        combo.basePower = 3200;
        combo.baseEnCost = 30;
    }
    for (int member = 0; member < 3; ++member) {
        WeaponRecord& combo = DemoWeapon(set, kDemoComboTrio[member].robotId, kDemoComboTrioSlots[member]);
        combo.attributes = 0x10;
        combo.basePower = static_cast<uint16_t>(3000 + 100 * member);
        combo.baseEnCost = 40;
    }
}

void FillRobotStats(RobotDefinition& robot, int n) {
    robot.baseMaxHp = 3000 + 250 * (n % 20);
    robot.baseMaxEn = static_cast<uint16_t>(150 + n % 50);
    robot.hpPerLevel = 350;
    robot.baseSight = static_cast<uint16_t>(1000 + n % 200);
    robot.baseMobility = static_cast<uint16_t>(100 + n % 40);
    robot.baseArmour = static_cast<uint16_t>(1200 + n % 300);
    robot.enPerLevel = 10;
    robot.sightPerLevel = 15;
    robot.mobilityPerLevel = 5;
    robot.armourPerLevel = 60;
    robot.baseMovement = static_cast<uint8_t>(5 + n % 3);
    robot.basePartSlots = 2;
    for (int t = 0; t < 4; ++t) robot.baseTerrain[t] = static_cast<uint8_t>((n + t) % 4);
    robot.robotClass = static_cast<uint8_t>(n % 8);
    robot.rewardBase = static_cast<uint16_t>(500 + 10 * n);
    robot.experienceValue = static_cast<uint16_t>(80 + 10 * (n % 12));
    robot.chipValue = static_cast<uint8_t>(20 + n % 30);
    robot.bgmNumber = DemoRobotTheme(n);
    // The row's value at byte 76 marks a robot with a theme: the player's units whose BGM can be set are those.
    robot.value76 = static_cast<uint16_t>(robot.bgmNumber);
    robot.defaultBgm = static_cast<uint8_t>(n % kBgmRowCount);
    robot.bgmGroup = DemoRobotBgmGroup(n);
}

// Weapon k of the table (in table order) has BGM number DemoWeaponBgmNumber(k) and default BGM id (k + 40) % 131.
void FillWeaponBgm(MasterDataSet& set) {
    for (std::size_t k = 0; k < set.weapons.size(); ++k) {
        set.weapons[k].record.bgmNumber = DemoWeaponBgmNumber(static_cast<int>(k), set.weapons.size());
        set.weapons[k].record.defaultBgm = static_cast<uint8_t>((k + 40) % kBgmRowCount);
    }
}

void FillWeaponBattleAnimations(MasterDataSet& set) {
    for (std::size_t k = 0; k < set.weapons.size(); ++k) {
        set.weapons[k].record.battleAnimation = DemoWeaponBattleAnimation(static_cast<int>(k));
        set.weapons[k].record.battleCutIn = DemoWeaponBattleCutIn(static_cast<int>(k));
    }
}

// Readings in hiragana with voiced, semi-voiced and small kana.
std::string DemoPilotReading(int32_t index) {
    static constexpr const char* kSyllables[] = {"が", "ぱ", "きゃ", "っと", "じゅ", "ぴょ", "ば", "ぢ"};
    return std::string(kSyllables[index % 8]) + kSyllables[(index / 8) % 8] + "ぱいろっと" + std::to_string(index);
}

void AddEncyclopedia(MasterDataSet& set) {
    EncyclopediaStrings& texts = set.encyclopediaStrings;
    int32_t index = 0;
    // The reading list holds every character but the protagonists, who are listed once each by their stored names
    // (their readings are empty).
    std::vector<std::pair<std::string, int32_t>> byReading;
    for (const PilotDefinition& pilot : set.pilots) {
        const auto category = static_cast<uint32_t>(pilot.pilotId) >> 16;
        const bool protagonist = category == 0xC8D0 || category == 0xC8E0;
        const std::string reading = protagonist ? std::string() : DemoPilotReading(index);
        set.pidPronounce.push_back({static_cast<uint64_t>(static_cast<uint32_t>(pilot.pilotId)), texts.Add(reading)});
        set.pilotIds.push_back(pilot.pilotId);
        set.pilotIdToIndex.push_back({pilot.pilotId, index});
        set.pilotIdToProduct.push_back({pilot.pilotId, index % 3});
        if (!protagonist) byReading.emplace_back(reading, pilot.pilotId);
        ++index;
    }
    std::stable_sort(byReading.begin(), byReading.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [reading, id] : byReading) set.pilotIdsByReading.push_back(id);
    index = 0;
    for (const RobotDefinition& robot : set.robots) {
        set.robotIds.push_back(robot.robotId);
        set.robotIdToIndex.push_back({robot.robotId, index});
        set.robotIdToProduct.push_back({robot.robotId, index % 3});
        ++index;
    }
    set.robotIdsByReading.assign(set.robotIds.rbegin(), set.robotIds.rend());
    for (int p = 0; p < 3; ++p) {
        // One work's name in each of the four lists.
        const std::string_view work = kDemoWorkNames[static_cast<std::size_t>(p)];
        set.productNamePilot.push_back({texts.Add(work)});
        set.productNameRobot.push_back({texts.Add(work)});
        set.productNameKeyword.push_back({texts.Add(work)});
        set.productItemNames.push_back({texts.Add(work)});
        set.nameIdOrder.push_back(static_cast<uint8_t>(2 - p));
    }
    for (int k = 0; k < kKeywordCount; ++k) {
        set.keywordNames.push_back({texts.Add("Keyword " + std::to_string(k))});
        set.keywordToProduct.push_back(static_cast<uint8_t>(k % 3));
        set.keywordsByReading.push_back(static_cast<int16_t>(kKeywordCount - 1 - k));
        set.keywordToIndex.push_back(static_cast<int16_t>(k));
        set.keywordsByProduct.push_back(static_cast<int16_t>(k));
    }
    // Two groups of four counts (pilots, robots, keywords, products); the keyword count is the third.
    const auto pilots = static_cast<uint32_t>(set.pilots.size());
    const auto robots = static_cast<uint32_t>(set.robots.size());
    set.encyclopediaConstants = {pilots, robots, kKeywordCount, 3, pilots, robots, kKeywordCount, 3};
}

}  // namespace

MasterDataSet BuildDemoMasterData(std::string_view languageFolder) {
    MasterDataSet set;
    set.Text("");              // string 0: what a zero text field reads
    set.Text(languageFolder);  // string 1

    int n = 0;
    // The player's own pilots carry the player-pilot flag 0x80000 (the hero, the operator, the roster's four pilots);
    // the exchange couple, the crew, the enemies and the gift pilots do not.
    PilotDefinition& hero = AddDemoPilot(set, kDemoFirstPilotId, kDemoPlayerPilotFlag, {}, "PL_FIRST");
    FillPilotStats(hero, kHeroStatsRow);
    ++n;
    for (int k = 0; k < 6; ++k) hero.spirits[k] = kDemoHeroSpirits[k];
    PilotDefinition& mira = AddDemoPilot(set, kDemoFixedPilotId, kDemoPlayerPilotFlag, {}, "PL_FIXED");
    FillPilotStats(mira, n++);
    mira.sex = 0;
    for (int i = 0; i < 8; ++i) {
        for (const uint32_t* list : {kProtagonistListA, kProtagonistListB}) {
            const bool listA = list == kProtagonistListA;
            // The first of each list is the protagonist the name entry starts from: its nickname, family and given
            // names are the entry's defaults, short enough for its fields (the nickname is what the player calls
            // the protagonist, the given name). The others take the stored names at run time; their nicknames stay
            // their own so that the name table's order shows.
            // The first of each is the road's hero: a player pilot with the hero's numbers and commands.
            const std::string given = listA ? "Jace" : "Sora";
            const std::string nickname =
                i == 0 ? given : std::string(listA ? "Hero " : "Heroine ") + std::to_string(i);
            const uint64_t flags = i == 0 ? kNameEditablePilotFlag | kDemoPlayerPilotFlag : kNameEditablePilotFlag;
            PilotDefinition& pilot = set.AddPilot(static_cast<int32_t>(list[i]), flags, nickname,
                                                  std::string(listA ? "PL_HERO_" : "PL_HEROINE_") + std::to_string(i),
                                                  listA ? "Corran" : "Lindqvist", given);
            FillPilotStats(pilot, i == 0 ? kHeroStatsRow : n);
            ++n;
            if (i == 0) {
                for (int k = 0; k < 6; ++k) pilot.spirits[k] = kDemoHeroSpirits[k];
            }
            pilot.definitionNumber = (listA ? 370 : 372) + i % 2;
            pilot.protagonistKind = listA ? 1 : 0;  // list B's names are stored record 0, the first protagonist's
            pilot.sex = listA ? 1 : 0;
        }
    }
    for (uint32_t id : kExchangePilots) {
        const auto pilotId = static_cast<int32_t>(id);
        const uint64_t classes = pilotId == kDemoExchangePilotA || pilotId == kDemoExchangePilotB
                                     ? uint64_t{1} << kDemoExchangeRobotClassA | uint64_t{1} << kDemoExchangeRobotClassB
                                     : 0;
        FillPilotStats(set.AddPilot(pilotId, classes, "Pilot " + std::to_string(n)), n);
        ++n;
    }
    // The roster's own pilots (its robots are among the rule robots below).
    // Three of them fly the first stage's player squads, which name them.
    for (int32_t id : {kDemoTriplePilotId, kDemoPairPilotId, kDemoSecondPairPilotId, kDemoGroupPilotId,
                       kDemoCrewMainPilotId, kDemoCrewSubPilotId}) {
        const uint64_t flags = IsDemoPlayerRosterPilot(id) ? kDemoPlayerPilotFlag : 0;
        FillPilotStats(AddDemoPilot(set, id, flags, "Roster pilot " + std::to_string(n), DemoStagePilotCode(id)), n);
        ++n;
    }
    // The gunner learns Keen Sense from level 1 as well: a command of the first stage's player squads that changes
    // the hit rates the battle preparation window shows.
    for (PilotDefinition& pilot : set.pilots) {
        if (pilot.pilotId == kDemoPairPilotId) pilot.spirits[1] = kDemoGunnerKeenSense;
    }
    // The demo stage's enemy pilot.
    FillPilotStats(AddDemoPilot(set, kDemoRaiderPilotId, 0, {}, "PL_RAIDER"), n++);
    // The battle scenes' quote sets 0 to 3 are spoken by the hero, the raider, Mira and the gunner; the hero's pilot
    // cut-in is PCI00 entry 0.
    for (PilotDefinition& pilot : set.pilots) {
        for (int q = 0; q < kDemoQuoteSets; ++q)
            if (pilot.pilotId == kDemoQuoteSetPilots[q]) pilot.battleQuoteSet = static_cast<uint8_t>(q + 1);
        if (pilot.pilotId == kDemoFirstPilotId) pilot.battleCutIn = 1;
        if (pilot.pilotId == kDemoHeroPilotId || pilot.pilotId == kDemoHeroinePilotId) {
            pilot.battleQuoteSet = 1;
            pilot.battleCutIn = 1;
        }
    }
    // The pilots whose stage end pays a gift.
    FillPilotStats(AddDemoPilot(set, kDemoPresidentPilotId, 0, {}, "PL_PRESIDENT"), n++);
    FillPilotStats(AddDemoPilot(set, kDemoScavengerPilotId, 0, {}, "PL_SCAVENGER"), n++);
    FillPilotStats(AddDemoPilot(set, kDemoSponsorPilotId, 0, {}, "PL_SPONSOR"), n++);
    // The cadet, who may board the spare frame and the carrier (their class, 2).
    FillPilotStats(AddDemoPilot(set, kDemoCadetPilotId, kDemoPlayerPilotFlag | uint64_t{1} << kDemoSpareFrameClass, {},
                                "PL_CADET"),
                   n++);
    // The loader, the Bulwark's second seat (last of the pilots, so every pilot before her keeps its place); her name
    // in the Japanese folder is its own.
    FillPilotStats(AddDemoPilot(set, kDemoLoaderPilotId, kDemoPlayerPilotFlag, {}, "PL_LOADER",
                                languageFolder == "JPN" ? kDemoLoaderJapaneseName : ""),
                   n++);
    set.pilots.back().sex = 0;

    int r = 0;
    // The hero's Vanguard is the player's (flag bit 36), as the Bulwark and the carrier are.
    FillRobotStats(AddDemoRobot(set, kDemoFirstRobotId, uint64_t{1} << 36 | 0x2, r, "RB_FIRST", {0, 1, 2}), r);
    ++r;
    FillRobotStats(AddDemoRobot(set, kDemoFixedRobotId, uint64_t{1} << 36 | 0x2, r, "RB_FIXED", {0, 1}), r);
    ++r;
    RobotDefinition& carrier = AddDemoRobot(set, kDemoCarrierRobotId, uint64_t{3} << 35 | 0x3, r, "RB_CARRIER", {0});
    FillRobotStats(carrier, r++);
    carrier.robotClass = kDemoSpareFrameClass;
    for (uint32_t id : kRuleRobots) {
        std::vector<int32_t> slots{0, 1};
        if (static_cast<int32_t>(id) == kDemoComboRobotA) slots = {0, 1, 8};
        if (static_cast<int32_t>(id) == kDemoBgm6RobotId) slots = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        if (static_cast<int32_t>(id) == kDemoComboTrio[0].robotId) slots = {0, 1, kDemoComboTrioSlots[0]};
        const auto robotId = static_cast<int32_t>(id);
        const bool player =
            robotId == kDemoThemeRobotA || robotId == kDemoThemeRobotB || IsDemoPlayerRosterRobot(robotId);
        const uint64_t flags = player ? uint64_t{1} << 36 | 0x2 : 0x2;
        RobotDefinition& robot = AddDemoRobot(set, robotId, flags, r, DemoStageRobotCode(id), slots);
        FillRobotStats(robot, r);
        if (robot.robotId == kDemoExchangeRobotA) robot.robotClass = kDemoExchangeRobotClassA;
        if (robot.robotId == kDemoExchangeRobotB) robot.robotClass = kDemoExchangeRobotClassB;
        if (robot.robotId == kDemoThemeRobotB) robot.bgmGroup = kDemoOutsideBgmGroup;
        if (robot.robotId == kDemoThemeRobotA) robot.robotClass = kDemoSpareFrameClass;
        ++r;
    }
    FillRobotStats(AddDemoRobot(set, kDemoComboRobotB, 0x2, r, {}, {0, 5}), r);
    ++r;
    // The other two robots of the three-robot combination, kept last so that the robots and weapons before them keep
    // their places in the tables.
    for (int member = 1; member < 3; ++member) {
        const auto id = static_cast<uint32_t>(kDemoComboTrio[member].robotId);
        FillRobotStats(AddDemoRobot(set, kDemoComboTrio[member].robotId, uint64_t{1} << 36 | 0x2, r,
                                    DemoStageRobotCode(id), {0, kDemoComboTrioSlots[member]}),
                       r);
        ++r;
    }
    // The raiders' robot, last so that every robot and weapon before it keeps its place in the tables: the Vanguard's
    // definition under its own id, names and flags (not the player's) and with its own status picture (below), and
    // the Vanguard's weapon set, whose rows its weapon set names as well (the same weapons, no rows of its own).
    {
        RobotDefinition& raider = AddDemoRobot(set, kDemoRaiderRobotId, 0x2, r, "RB_RAIDER", {});
        RobotDefinition copy = set.robots.front();
        copy.robotId = raider.robotId;
        copy.flags = raider.flags;
        copy.name = raider.name;
        copy.text2 = raider.text2;
        copy.codeText = raider.codeText;
        raider = copy;
        WeaponSet weapons = set.weaponSets.front();
        weapons.robotId = kDemoRaiderRobotId;
        set.weaponSets.push_back(weapons);
        set.robotWeaponIndex.push_back({kDemoRaiderRobotId, static_cast<int32_t>(set.robots.size() - 1)});
    }
    // Status pictures: each pilot's and robot's own (in the order added, so the pilot order key keeps the order).
    for (std::size_t k = 0; k < set.pilotNames.size(); ++k) {
        set.pilotNames[k].sortValue = static_cast<int16_t>(DemoPilotPictureNumber(k));
    }
    for (std::size_t k = 0; k < set.robots.size(); ++k) {
        set.robots[k].pictureNumber = static_cast<uint16_t>(DemoRobotPictureNumber(k));
    }
    FillDemoWeapons(set);
    FillWeaponBgm(set);
    FillWeaponBattleAnimations(set);

    set.spirits.push_back(SpiritRow{});  // row 0 holds no command
    for (int kind = 1; kind <= 35; ++kind) {
        const DemoSpirit& spirit = kDemoSpirits[kind - 1];
        SpiritRow row{};
        // Every demo command is offered to the player (bit 1) and allowed in the four spirit-window contexts
        // (bits 4 to 7 of the row's first flag word); the caster's own squad is a target of its own-side commands
        // (bit 0).
        const uint8_t self = spirit.side == 0 ? 0x01 : 0x00;
        row.flags = static_cast<uint8_t>(spirit.flags | self | 0x02 | 0xF0);
        row.name = set.Text(spirit.name);
        row.description = set.Text(spirit.description);
        row.text3 = set.Text(std::string(spirit.name) + " (reading)");
        row.timingType = static_cast<uint8_t>(kind % 9);
        row.targetSide = spirit.side;
        row.targetScope = spirit.scope;
        set.spirits.push_back(row);
    }
    for (int s = 0; s < 24; ++s) {
        SkillRow row{};
        row.firstSkillId = static_cast<uint8_t>(s == 0 ? 0 : s * 4);
        for (int t = 0; t < 9; ++t) row.thresholds[t] = static_cast<uint8_t>(s == 0 ? 0 : 1 + t * 8);
        set.skills.push_back(row);
    }
    for (int g = 0; g < kGrowthTypes * kGrowRowsPerType; ++g) {
        GrowRow row{};
        for (int s = 0; s < 6; ++s) row.stats[s] = static_cast<uint8_t>(1 + (g + s) % 3);
        row.maxSp = static_cast<uint8_t>(1 + g % 2);
        set.grows.push_back(row);
    }
    for (int type = 0; type < kGrowthTypes; ++type) {
        for (int level = 0; level < 99; ++level) {
            set.growIndex.push_back(static_cast<uint8_t>(type * kGrowRowsPerType + level % kGrowRowsPerType));
        }
    }
    for (int kind = 0; kind < kPartRows; ++kind) {
        BoostPartRow row{};
        const DemoPartText text = DemoPartTexts(kind);
        // Texts 1 and 2 the name; 3 to 5 the effect line, the shop's description and the description; 6 to 8 the
        // same three while the part is pooled.
        const std::array<std::string, 8> texts = {text.name,        text.name,        text.effect,
                                                  text.description, text.description, text.effect,
                                                  text.description, text.secondDescription};
        for (std::size_t t = 0; t < texts.size(); ++t) row.texts[t] = set.Text(texts[t]);
        row.rate = kind == 0 ? 0 : 1000 + 100 * static_cast<uint32_t>(kind % 6);
        row.displayValue = static_cast<uint8_t>(kind % 5);
        row.maxHp = static_cast<int16_t>(kind % 4 == 1 ? 500 : 0);
        row.armour = static_cast<uint16_t>(kind % 4 == 2 ? 100 : 0);
        FillPartEffects(row, kind);
        set.boostParts.push_back(row);
    }
    for (int i = 0; i < kBrtSpRows; ++i) {
        set.brtSp.push_back({static_cast<uint8_t>(1 + i % 35), static_cast<uint8_t>(1 + (i % 6) * 7),
                             static_cast<uint8_t>(10 + i % 40), {}});
    }
    for (const int first : kDemoHeroSpiritSets) {
        for (int k = 0; k < 6; ++k) set.brtSp[static_cast<std::size_t>(first + k)] = kDemoHeroSpirits[k];
    }
    for (int i = 0; i < 4; ++i) {
        SkPriRow row{};
        for (int t = 0; t < 5; ++t) {
            row.texts[t] = set.Text("Skill program " + std::to_string(i) + "." + std::to_string(t));
        }
        set.skPri.push_back(row);
        DeadMessageRow message{};
        message.text = set.Text(i < static_cast<int>(kDemoLastWords.size()) ? std::string(kDemoLastWords[i])
                                                                           : "Farewell line " + std::to_string(i));
        // The first record is the fixed pilot's (face 7), the second the raider's (the last words of the first map's
        // raiders when they are shot down); the others name pilots the demo does not have.
        message.key = i == 0 ? kDemoFixedPilotId : i == 1 ? kDemoRaiderPilotId : 100 + i;
        message.value16 = i == 0 ? 7 : i;
        set.deadMessages.push_back(message);
        set.keyedTexts.push_back({i, {}, set.Text("Keyed text " + std::to_string(i))});
    }
    // The BGM group table: one row per group of the demo BGM table (groups 0..26), with its name, a robot code, a
    // display name and a work number. The first three works' robot codes name the demo robots (the tag pictures of
    // the music chooser).
    const std::array<const char*, 3> workRobots = {"RB_FIRST", "RB_FIXED", "RB_CARRIER"};
    for (int g = 0; g < kDemoBgmGroupCount; ++g) {
        ProductNameRow group{};
        const std::string n = std::to_string(g);
        group.texts[0] = set.Text("Group " + n);
        group.texts[1] = set.Text(g < 3 ? std::string(workRobots[static_cast<std::size_t>(g)])
                                        : "G" + std::string(g < 10 ? "0" : "") + n);
        group.texts[2] = set.Text("Work " + n);
        group.work = static_cast<uint8_t>(g + 1);
        set.productNames.push_back(group);
    }
    set.dialogueList = {40, 3, 17, 8};
    set.brtTb = {1, 2, 3};
    set.buyers = {5, 6};
    // The event layer's id tables: the demo pilots and robots in their order, and the demo pilot groups.
    for (const PilotDefinition& pilot : set.pilots) set.eventPilotIndex.push_back(pilot.pilotId);
    for (const RobotDefinition& robot : set.robots) set.eventRobotIndex.push_back(robot.robotId);
    set.pilotGroups = kDemoPilotGroups;
    set.pilotRelations = kDemoPilotRelations;
    AddEncyclopedia(set);
    return set;
}

bool WriteDemoMasterData(const DemoOptions& options, std::string& error) {
    for (std::string_view folder : kDemoLanguageFolders) {
        const MasterDataSet set = BuildDemoMasterData(folder);
        ArchiveWriter strings;
        strings.Add("rpw_jstr.bin", set.StringsFile());
        ArchiveWriter encyclopedia;
        encyclopedia.Add("lega_zkn.bin", set.EncyclopediaFile());
        const std::string base = "CommonData/MtData/" + std::string(folder) + "/";
        if (!WriteDemoArchive(options, base + "rpw_jstr.cpk", strings, error)) return false;
        if (!WriteDemoArchive(options, base + "lega_zkn.cpk", encyclopedia, error)) return false;
    }
    ArchiveWriter data;
    data.Add("rpw_data.bin", BuildDemoMasterData(kDemoLanguageFolders[0]).DataFile());
    if (!WriteDemoArchive(options, "CommonData/MtData/rpw_data.cpk", data, error)) return false;
    // The keywords the master data counts.
    return WriteDemoKeywordPackages(options, error);
}

}  // namespace contentkit
