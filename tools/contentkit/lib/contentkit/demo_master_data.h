// The demo master data: the language text file and the encyclopedia file of each language folder and the one data
// file ("CommonData\MtData\..."). All names are our own. The rows the later rules anchor on are present: the first
// pilot 0x8010001a and robot 0x0110001a, a fixed pilot and robot, the sixteen name-editable protagonist pilots, a
// carrier, the robots and pilots the shape-change and exchange rules name, the pilots of the demo roster, weapons with their sets, spirit rows
// 0-35, skills, growth, 87 part rows and 294 "brt-sp" rows.
#pragma once
#include "contentkit/demo.h"
#include "contentkit/master_data_set.h"

#include <cstddef>
#include <string_view>

namespace contentkit {

inline constexpr std::string_view kDemoLanguageFolders[5] = {"JPN", "EN", "HG", "TWN", "HK"};
// The keyword count of the encyclopedia constants: keyword ids 0 to 5.
inline constexpr int kDemoKeywordCount = 6;
// The first pilot row: the pilot pool starts at it. Ren no longer flies on the road; the protagonists do.
inline constexpr int32_t kDemoFirstPilotId = static_cast<int32_t>(0x8010001Au);
// The hero of the road is the protagonist the name entry chose, flying the Vanguard under the stored names: the male
// protagonist's first pilot (list A, stored name record 1) or the female one's (list B, record 0). Both carry the
// hero's numbers, spirit commands, battle quotes and cut-in.
inline constexpr int32_t kDemoHeroPilotId = static_cast<int32_t>(0xC8D0001Au);
inline constexpr int32_t kDemoHeroinePilotId = static_cast<int32_t>(0xC8E0001Au);
inline constexpr const char* kDemoHeroCode = "PL_HERO_0";
inline constexpr const char* kDemoHeroineCode = "PL_HEROINE_0";
// The rows of the "brt-sp" table that the protagonists' default birthdays and blood types select (the male's 13
// December, type 0: set 168; the female's 4 February, type 3: set 234); both hold the hero's spirit commands.
inline constexpr int kDemoHeroSpiritSets[2] = {168, 234};
inline constexpr int32_t kDemoFirstRobotId = 0x0110001A;
inline constexpr int32_t kDemoFixedPilotId = static_cast<int32_t>(0x8020001Au);
// The first pilot's spirit commands, slots 0 to 5, all learned from level 1 (costs 12, 20, 15, 20, 10 and 18 SP):
// Soul (self), Mend (the area around the caster), Patch (one ally), Field Repair (all allies), Dread (one enemy),
// Curse (all enemies).
inline constexpr uint8_t kDemoHeroSpiritCodes[6] = {2, 14, 12, 32, 23, 31};
// The pilot of the demo stage's enemy squad.
inline constexpr int32_t kDemoRaiderPilotId = static_cast<int32_t>(0x8070001Au);
inline constexpr int32_t kDemoFixedRobotId = 0x0120001A;
// The raiders' robot: the hero's Vanguard in all its numbers (its definition and its weapon rows), under a name and an
// id of its own. The hero's Vanguard and his pilot are fixed (one record each); the raiders, the gift units and every
// other unit that needs a robot many units take fly this one.
inline constexpr int32_t kDemoRaiderRobotId = 0x0140001A;
inline constexpr int32_t kDemoCarrierRobotId = 0x0130001A;
// The two robots of combination weapon row 7 (slots 8 and 5).
inline constexpr int32_t kDemoComboRobotA = 0x0820060E;
inline constexpr int32_t kDemoComboRobotB = 0x0830010E;
// The robots' theme numbers and the weapons' BGM numbers (the BGM assignment slots they use), with their default BGM
// ids. Robot n of the table (in table order) has default BGM id n and theme DemoRobotTheme(n): robot 0 none, robots
// 1..40 themes 1..40, robots 41..61 share themes 21..41 with robots 21..40 (robot 41 theme 21, ...), robot 62 theme
// 160, robots 63 and 64 themes 43 and 44; robot 65 (the raiders', robot 0's copy) is robot 0's in all of them.
// Weapon k of the table has default BGM id (k + 40) % 131 and BGM number DemoWeaponBgmNumber(k): weapon 0 none,
// weapons 1 and 2 (the first robot's, which has no theme) 601 and 602, the last weapon 730, the others 1..60 in turn
// (weapon 3 has 1, weapon 63 has 1 again).
inline constexpr int16_t DemoRobotTheme(int n) {
    return static_cast<int16_t>(n == 0 ? 0 : n == 62 ? 160 : n <= 40 ? n : n - 20);
}
inline constexpr int16_t DemoWeaponBgmNumber(int k, std::size_t weaponCount) {
    if (k == 0) return 0;
    if (static_cast<std::size_t>(k) + 1 == weaponCount) return 730;
    return static_cast<int16_t>(k <= 2 ? 600 + k : 1 + (k - 3) % 60);
}
// Weapon k of the table attacks in a battle scene with weapon animation k % 2 (the two WP00 entries) and the weapon
// cut-in k % 2 (the two WCI00 entries).
inline constexpr int16_t DemoWeaponBattleAnimation(int k) { return static_cast<int16_t>(k % 2); }
inline constexpr uint8_t DemoWeaponBattleCutIn(int k) { return static_cast<uint8_t>(2 + k % 2); }
// The rows of the BGM group table: group g's name is "Group g", its display name "Work g", its work number g + 1.
inline constexpr int kDemoBgmGroupCount = 27;
// Robot n of the table is in BGM group n % 27 (robots 0, 1 and 2, those of the first three works' robot codes, in
// groups 0, 1 and 2), except kDemoThemeRobotB, whose group 255 lies outside the table.
inline constexpr uint8_t DemoRobotBgmGroup(int n) { return static_cast<uint8_t>(n % kDemoBgmGroupCount); }
inline constexpr uint8_t kDemoOutsideBgmGroup = 255;
// The robot whose weapons 7 and 8 the BGM remap sets to BGM 6 has nine weapons (slots 0 to 8).
inline constexpr int32_t kDemoBgm6RobotId = 0x03000802;

// One unit of the demo roster: its robot and pilot ids and the crew flags of its creation request (0x100 a crew
// member after the first, 0x200 the crew's last member; a crew's first member has neither).
struct DemoRosterUnit {
    int32_t robotId;
    int32_t pilotId;
    uint16_t crewFlags;
};

// The demo roster: the three forms of one form-set triple flown by one pilot, a pair of pair set 1, a pair of pair
// set 2, the two members of a shape-change group, and a robot with a crew of two pilots.
inline constexpr int32_t kDemoTriplePilotId = static_cast<int32_t>(0x8F60000Eu);
inline constexpr int32_t kDemoPairPilotId = static_cast<int32_t>(0x8030001Au);
// The gunner's (the pair pilot's) second command, learned from level 1 like his first: Keen Sense (hit and evasion
// +30 until the next phase), 15 SP.
inline constexpr uint8_t kDemoGunnerKeenSenseCode = 6;
inline constexpr int32_t kDemoSecondPairPilotId = static_cast<int32_t>(0x8040001Au);
inline constexpr int32_t kDemoGroupPilotId = static_cast<int32_t>(0x8050001Au);
// Part kinds of the demo "boost-p" rows with rule columns: mobility +20 from Will 130, air rank 0, flight,
// movement +1, maximum SP +20.
inline constexpr int kDemoWillPart = 20;
inline constexpr int kDemoTerrainPart = 24;
inline constexpr int kDemoFlightPart = 28;
inline constexpr int kDemoMovePart = 32;
inline constexpr int kDemoSpPart = 36;
// The consumable parts, whose rows add nothing while equipped; the SP restored by parts 47, 48 and 49.
inline constexpr int kDemoFirstConsumablePart = 42;
inline constexpr int kDemoLastConsumablePart = 53;
inline constexpr int kDemoSpPartAmounts[3] = {10, 30, 50};
inline constexpr int32_t kDemoCrewRobotId = 0x0DD00112;
inline constexpr int32_t kDemoCrewMainPilotId = 0x1BA00112;
inline constexpr int32_t kDemoCrewSubPilotId = 0x1BA00212;
// The demo pilot groups of the event layer's id tables: the group pilot in group 1, the crew's two pilots in group 4.
inline const std::vector<PilotGroupPair> kDemoPilotGroups = {
    {kDemoGroupPilotId, 1}, {kDemoCrewMainPilotId, 4}, {kDemoCrewSubPilotId, 4}};
// The pilot relation table: the crew's sub pilot is shown where its main pilot is (the table ends with pilot -1).
inline const std::vector<PilotRelationRow> kDemoPilotRelations = {{kDemoCrewSubPilotId, 0, 0, kDemoCrewMainPilotId},
                                                                  {-1, 0, 0, 0}};
inline constexpr DemoRosterUnit kDemoRoster[] = {
    {0x0820000E, kDemoTriplePilotId, 0},     {0x0820010E, kDemoTriplePilotId, 0},
    {0x0820020E, kDemoTriplePilotId, 0},     {0x03800004, kDemoPairPilotId, 0},
    {0x03800104, kDemoPairPilotId, 0},       {0x08A0030F, kDemoSecondPairPilotId, 0},
    {0x28E00010, kDemoSecondPairPilotId, 0}, {0x15500114, kDemoGroupPilotId, 0},
    {0x15500214, kDemoGroupPilotId, 0},      {kDemoCrewRobotId, kDemoCrewMainPilotId, 0},
    {kDemoCrewRobotId, kDemoCrewSubPilotId, 0x300},
};

// One couple of the unit exchange rules, kept apart from the roster (its second robot is the crew's): the
// first pilot in its robot may take the second unit's robot by rule, and the second pilot the first's. Both pilots
// may fly both robots: their definitions' flag words carry the two robots' classes.
inline constexpr int32_t kDemoExchangePilotA = static_cast<int32_t>(0x9B900311u);
inline constexpr int32_t kDemoExchangePilotB = static_cast<int32_t>(0x9BA00112u);
inline constexpr int32_t kDemoExchangeRobotA = 0x15500014;
inline constexpr int32_t kDemoExchangeRobotB = 0x0DD00112;
inline constexpr uint8_t kDemoExchangeRobotClassA = 2;
inline constexpr uint8_t kDemoExchangeRobotClassB = 1;
inline constexpr DemoRosterUnit kDemoExchangeCouple[] = {
    {kDemoExchangeRobotA, kDemoExchangePilotA, 0},
    {kDemoExchangeRobotB, kDemoExchangePilotB, 0},
};

// The units of the BGM settings windows, kept apart from the roster: robots 26 ("Sentry") and 46 ("Warden") of the
// table share theme 26 (robot 46, later in the table, leaves its default BGM 46 in the shared slot), and the carrier
// ("Harbour"), whose theme is its own. Their robots carry the player's robot flag (definition flag bit 36), so that
// the intermission lists them; the first flies with the fixed pilot, the other two stand without pilot.
inline constexpr int32_t kDemoThemeRobotA = 0x05B0010B;
inline constexpr int32_t kDemoThemeRobotB = 0x23F00203;
inline constexpr int16_t kDemoSharedTheme = DemoRobotTheme(26);
static_assert(DemoRobotTheme(46) == kDemoSharedTheme && DemoRobotTheme(2) != kDemoSharedTheme);
inline constexpr DemoRosterUnit kDemoBgmRoster[] = {
    {kDemoThemeRobotA, kDemoFixedPilotId, 0},
    {kDemoThemeRobotB, -1, 0},
    {kDemoCarrierRobotId, -1, 0},
};

// The three robots of combination weapon row 8 (slots 5, 4 and 4), each a unit without pilot. The second and third
// (robots 63 and 64 of the table) carry the player's robot flag, so that the intermission lists them.
inline constexpr DemoRosterUnit kDemoComboTrio[] = {
    {0x19900011, -1, 0},
    {0x0CB00011, -1, 0},
    {0x0CC00011, -1, 0},
};
inline constexpr int32_t kDemoComboTrioSlots[] = {5, 4, 4};

// The pilots whose stage end pays a gift (the payout families are the id's high half): the president's skill
// pays chips (more with a kill rank), the scavenger finds a part and the sponsor raises funds once they have a kill
// rank. They fly the raiders' robot (each unit its own).
inline constexpr int32_t kDemoPresidentPilotId = static_cast<int32_t>(0xBBC0001Au);
inline constexpr int32_t kDemoScavengerPilotId = static_cast<int32_t>(0xC650001Au);
inline constexpr int32_t kDemoSponsorPilotId = static_cast<int32_t>(0xA860001Au);
inline constexpr DemoRosterUnit kDemoGiftUnits[] = {
    {kDemoRaiderRobotId, kDemoPresidentPilotId, 0},
    {kDemoRaiderRobotId, kDemoScavengerPilotId, 0},
    {kDemoRaiderRobotId, kDemoSponsorPilotId, 0},
};

// The cadet: a player pilot who joins the army at the first stage's clear in the second trio robot, so that the
// intermission's pilot transfer has somebody to move. His flag word carries the robot class of the spare frame (the
// first stage's reward, theme robot A) and of the carrier: he may board either.
inline constexpr int32_t kDemoCadetPilotId = static_cast<int32_t>(0x8090001Au);
inline constexpr int32_t kDemoCadetRobotId = kDemoComboTrio[1].robotId;
inline constexpr uint8_t kDemoSpareFrameClass = 2;

// The loader: a player pilot who rides the gunner's Bulwark as its second seat from the first stage's start (the
// stage's entry makes her unit a crew's last member behind the gunner's), so the gunner's squad is a crew of two.
inline constexpr int32_t kDemoLoaderPilotId = static_cast<int32_t>(0x8060001Au);
inline constexpr const char* kDemoLoaderName = "Ines Korr";
inline constexpr const char* kDemoLoaderJapaneseName = "イネス・コール";

// The demo set. Master text 0 is empty (what zero text fields read) and text 1 the language folder's name, so a
// test sees which text file was loaded.
MasterDataSet BuildDemoMasterData(std::string_view languageFolder);

// The master data files of every language folder and the common data file, with the keyword definition packages
// of the keywords they count (scenario_content.h).
bool WriteDemoMasterData(const DemoOptions& options, std::string& error);

// The pilots who speak the battle scenes' quote sets 0 to 3 (the DNAC5 entries).
inline constexpr int kDemoQuoteSets = 4;
inline constexpr int32_t kDemoQuoteSetPilots[kDemoQuoteSets] = {kDemoFirstPilotId, kDemoRaiderPilotId,
                                                                 kDemoFixedPilotId, kDemoPairPilotId};

}  // namespace contentkit
