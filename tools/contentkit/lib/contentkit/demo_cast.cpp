/*
 * Holds the demo's pilot and robot texts in two constant tables and finds a row in them by id. The
 * tables are private to this file, so other code reaches a row through the two lookups, which scan
 * from the front and hand out a pointer into the table or null. The master data builder asks for a
 * row as it adds each pilot or robot, and uses a name of its own when it gets null. Nothing is
 * built or changed at run time, so the lookups need no setup and may be called in any order.
 */
#include "contentkit/demo_cast.h"

#include "contentkit/demo_master_data.h"

#include <algorithm>

namespace contentkit {

namespace {

// Values follow the field order of DemoCastMember, and most are plain strings, so a swapped pair
// still compiles. Ids must be unique, since a second row with the same id would never be found. Do
// not drop a row lightly: for pilots such as the raider or the cadet the master data passes an
// empty fallback name, so without the row they would have no name at all.
constexpr DemoCastMember kDemoCast[] = {
    {kDemoFirstPilotId, "Ren Aoba", "Aoba", "Ren", "The Vanguard's pilot", "Aya Tenbridge",
     "A young pilot of the coast guard who took the Vanguard out before it was finished.",
     "He held the harbour road alone until the squads came."},
    {kDemoFixedPilotId, "Mira Holt", "Holt", "Mira", "The harbour master", "Celia Marrow",
     "She runs the harbour and its carrier, and keeps every squad supplied.",
     "She knew of the raiders' plan long before the first shot."},
    {kDemoPairPilotId, "Dag Holm", "Holm", "Dag", "The gunner", "Oskar Lindell",
     "The Bulwark's gunner: slow to speak, quick to fire the mortar.",
     "He once flew with the raiders and left them."},
    {kDemoTriplePilotId, "Tomas Reyes", "Reyes", "Tomas", "The shifter", "Paolo Venn",
     "He flies the Shifter in all three of its forms, by air, by land and by sea.",
     "He built the Shifter's second form himself."},
    {kDemoRaiderPilotId, "Kai Voss", "Voss", "Kai", "The raider captain", "Bren Halloway",
     "The captain of the raiders who strike the coast in stolen Marauders.",
     "He wanted the Vanguard for himself."},
    {kDemoPresidentPilotId, "Odile Marsh", "Marsh", "Odile", "The president", "Nora Quell",
     "The president of the shipyard that pays for the coast guard's frames.",
     "Her yard built the Marauders as well."},
    {kDemoScavengerPilotId, "Bram Tolley", "Tolley", "Bram", "The scavenger", "Ivo Stennet",
     "A scavenger who finds parts in every wreck the battles leave.", "He sells to both sides."},
    {kDemoSponsorPilotId, "Lena Quist", "Quist", "Lena", "The sponsor", "Greta Ambry",
     "A merchant who raises funds for the squads once they have proved themselves.",
     "She bought the harbour's debts."},
    {kDemoCadetPilotId, "Tom Ferrel", "Ferrel", "Tom", "The cadet", "Rafe Dunmore",
     "A cadet of the coast guard who joins the squads after the first battle.",
     "He passed his flight test on the Kestrel."},
    {kDemoLoaderPilotId, kDemoLoaderName, "Korr", "Ines", "The loader", "Tilde Maren",
     "She rides the Bulwark's second seat and loads its mortar by hand.", "She taught Dag to aim."},
};

// These six ids also stand as literals in the master data's list of rule robots, which is where
// the robots are created. The two places must agree: if an id changed only here, the robot would
// still be created but would lose its name and weapon names and be called "Frame" and a number.
constexpr int32_t kDemoRosterPairRobotA = 0x03800004;
constexpr int32_t kDemoRosterPairRobotB = 0x03800104;
constexpr int32_t kDemoRosterSecondPairRobotA = 0x08A0030F;
constexpr int32_t kDemoRosterSecondPairRobotB = 0x28E00010;
constexpr int32_t kDemoRosterGroupRobotA = 0x15500114;
constexpr int32_t kDemoRosterGroupRobotB = 0x15500214;

// The raiders' Marauder fires the Vanguard's own weapon rows: their names suit both.
constexpr std::array<std::string_view, kDemoFrameWeaponsMax> kVanguardWeapons = {"Rifle", "Beam Blade", "Burst Wave"};
// One attack carried by three frames, kept as one constant so that its name cannot differ between
// them. Its position does differ: the Tern has two weapons before it and lists it third, while the
// Kestrel and the Osprey have one and list it second.
constexpr std::string_view kComboTrioAttack = "Triple Strike";

// Weapon names go by position in the robot's slot list, not by slot number, and {} pads the unused
// places up to three. The Bulwark is added with slots 0 and 1, so it has two names and one pad.
// The three Shifter ids are written out here and again in the master data, both in its rule list
// and where it picks their script codes, so they must change together.
constexpr DemoFrame kDemoFrames[] = {
    {kDemoFirstRobotId, "Vanguard", kVanguardWeapons, "Ren Aoba",
     "The coast guard's newest frame: a rifle, a beam blade and a burst that clears the cells around it."},
    {kDemoFixedRobotId, "Bulwark", {"Heavy Cannon", "Mortar", {}}, "Dag Holm and Ines Korr",
     "A heavy frame with two seats: its cannon breaks a raider in one hit, its mortar shells a whole area."},
    {kDemoCarrierRobotId, "Harbour", {"Broadside", {}, {}}, "Mira Holt",
     "The harbour's carrier, whose broadside sweeps a line of cells."},
    {kDemoRaiderRobotId, "Marauder", kVanguardWeapons, "Kai Voss",
     "The raiders' frame: a Vanguard built from stolen plans."},
    {0x0820000E, "Shifter Air", {"Wing Missiles", "Dive Claw", {}}, "Tomas Reyes", "The Shifter's flying form."},
    {0x0820010E, "Shifter Land", {"Twin Cannon", "Drill Arm", {}}, "Tomas Reyes", "The Shifter's form on land."},
    {0x0820020E, "Shifter Sea", {"Torpedo", "Harpoon", {}}, "Tomas Reyes", "The Shifter's form at sea."},
    {kDemoThemeRobotA, "Sentry", {"Machine Gun", "Combat Knife", {}}, "Any pilot of the harbour",
     "A spare frame the harbour keeps for whoever needs one."},
    {kDemoThemeRobotB, "Warden", {"Lance", "Shield Charge", {}}, "Nobody",
     "An old guard frame that still stands watch."},
    {kDemoComboTrio[0].robotId, "Tern", {"Vulcan", "Wing Cutter", kComboTrioAttack}, "Nobody",
     "The lead of three light frames that strike together."},
    {kDemoComboTrio[1].robotId, "Kestrel", {"Needle Gun", kComboTrioAttack, {}}, "Tom Ferrel",
     "The second of the three light frames, a cadet's first."},
    {kDemoComboTrio[2].robotId, "Osprey", {"Rocket Pod", kComboTrioAttack, {}}, "Nobody",
     "The third of the three light frames."},
    {kDemoRosterPairRobotA, "Hound", {"Autocannon", "Shock Rod", {}}, "Dag Holm", "A light frame that hunts in pairs."},
    {kDemoRosterPairRobotB, "Hound Heavy", {"Gatling", "Shock Rod", {}}, "Dag Holm", "The Hound with heavier plating."},
    {kDemoRosterSecondPairRobotA, "Lark", {"Needle Missiles", "Wing Edge", {}}, "A scout of the coast guard",
     "A small flying frame."},
    {kDemoRosterSecondPairRobotB, "Heron", {"Long Rifle", "Spear", {}}, "A scout of the coast guard",
     "A tall frame for long shots."},
    {kDemoRosterGroupRobotA, "Badger", {"Claw", "Grenade", {}}, "A sapper of the coast guard", "A digging frame."},
    {kDemoRosterGroupRobotB, "Wolverine", {"Twin Claws", "Smoke Launcher", {}}, "A sapper of the coast guard",
     "The Badger's fighting form."},
    {kDemoCrewRobotId, "Longboat", {"Deck Gun", "Ram", {}}, "A patrol crew", "A patrol boat with a crew of two."},
};

}  // namespace

// Matches on the exact id. The row belongs to the constant table, so the pointer stays valid for
// the whole run and must not be freed.
const DemoCastMember* FindDemoCastMember(int32_t pilotId) {
    const auto* it = std::find_if(std::begin(kDemoCast), std::end(kDemoCast),
                                  [pilotId](const DemoCastMember& m) { return m.pilotId == pilotId; });
    // The end pointer lies one past the last row and must not be read, so a miss is turned into
    // null here. Callers have to test for it before touching a field.
    return it != std::end(kDemoCast) ? it : nullptr;
}

// Works as the pilot lookup does, over the frames. A null result is an ordinary case, not an
// error: the master data then names the robot by its running number, such as "Frame 12" for one
// added when the counter stands at 12.
const DemoFrame* FindDemoFrame(int32_t robotId) {
    const auto* it = std::find_if(std::begin(kDemoFrames), std::end(kDemoFrames),
                                  [robotId](const DemoFrame& f) { return f.robotId == robotId; });
    return it != std::end(kDemoFrames) ? it : nullptr;
}

}  // namespace contentkit
