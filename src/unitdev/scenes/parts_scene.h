// The parts equipment scene: the player puts optional parts into a unit's part slots and takes them out, with a
// preview of how the unit changes; a part of which every copy is in use can be taken from a unit that holds it.
// In marking mode the scene lists every unit that carries parts so that the marked ones are stripped in one step.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// The sortie menu's entry: the list is copied into the top scene's unit list 1 (cursor on the unit), the scene's
// player-unit list is filled and the scene is set up on the unit (entry kind 3).
void OpenPartsSceneWithList(vela::mt::Coordinator* unit, CoordinatorListMng* list);
// The sortie menu's frame (firstFrame on the frame after opening): 1 once the scene is over (the top scene's unit
// list cleared), 0 while it runs. Previous / Next step through the top scene's unit list.
int32_t StepPartsSceneForSortie(bool firstFrame);

#include <array>

inline constexpr int32_t kPartsListCapacity = 87;
inline constexpr int32_t kPartsListRowsPerPage = 10;
inline constexpr int32_t kPartsHolderCapacity = 128;
inline constexpr int32_t kPartsHolderRowsPerPage = 11;
inline constexpr int32_t kPartsTabCount = 5;
inline constexpr int32_t kPartsValueCount = 8;
// The holder-list mark: bit 3 of the robot's state word.
inline constexpr uint32_t kPartsHolderMark = 1u << 3;

// Modes of the scene.
enum PartsSceneMode : int32_t {
    kPartsModeSlots = 0,
    kPartsModeList = 1,
    kPartsModeHolders = 2,
    kPartsModeStatusFromSlots = 3,
    kPartsModeStatusFromList = 4,
};

// The eight values the scene compares: movement, the squad's move range, maximum HP and EN, combat stats 1..3 and
// the longest weapon range (map weapons left out); with the four terrain ranks and the effect line.
struct PartsSceneValues {
    std::array<int32_t, kPartsValueCount> values{};
    std::array<uint8_t, 4> terrain{};
    uint8_t effectOn = 0;
};

struct PartsSceneState {
    vela::mt::Coordinator* currentUnit = nullptr;
    vela::mt::Coordinator* startingUnit = nullptr;
    int32_t mode = kPartsModeSlots;
    int32_t slotCursor = 0;
    int32_t tab = 0;
    std::array<int32_t, kPartsListCapacity> partList{};
    int32_t partListLength = 0;
    int32_t partListShown = 0;
    int32_t listPage = 0;
    int32_t lastListPage = 0;
    int32_t listRow = 0;
    std::array<vela::mt::Coordinator*, kPartsHolderCapacity> holders{};
    int32_t holderCount = 0;
    int32_t holderKind = 0;
    int32_t holderPage = 0;
    int32_t lastHolderPage = 0;
    int32_t holderRow = 0;
    int32_t sortKind = 0;
    uint8_t markingMode = 0;
    vela::mt::Coordinator* askingUnit = nullptr;
    PartsSceneValues baseline{};
    PartsSceneValues preview{};
    int32_t entryKind = 0;
    std::array<const char*, 4> fixedTexts{};
};

PartsSceneState& GetPartsSceneState();
// Zeroes the state and empties the scene's unit list (the soft reset's and the tests' reset).
void ResetPartsScene();
// The scene's list of player units.
CoordinatorListMng& GetPartsUnitList();

void SetupPartsScene(int32_t category, int32_t entryKind, vela::mt::Coordinator* unit);
void ChangePartsSceneUnit(vela::mt::Coordinator* unit);
void InitPartsUnitList();
// The holder list in marking mode: of a kind, or of every unit holding any part (kind 0); 0 (mode untouched) when
// it is empty, else the count, the first unit current and mode 2.
int32_t OpenPartHolderListMarking(int32_t kind, int32_t entryKind);
int32_t OpenPartHolderList(int32_t kind, int32_t entryKind);
// One frame: -1 when the scene ends, 1 in modes 2..4, else 0.
int32_t StepPartsScene();
void SwitchPartsUnit(vela::mt::Coordinator* unit);
void ReturnToStartingPartsUnit();

// The tab's list: the remove entry, the obtained kinds, then the never-obtained ones (not shown); whether the list
// changed. keepSelection puts the cursor back on the kind selected before.
bool BuildPartCategoryList(int32_t tab, bool keepSelection);
// The kind under the list cursor (0 the remove entry), -1 when none.
int32_t GetSelectedPartKind();
// kind -1: any part (the units' marks cleared).
void BuildPartHolderList(int32_t kind, bool keepStarting, bool withoutFamily);
void SortPartHolderList();
void RemovePartsFromMarkedUnits();
void RefreshPartsBaseline();
// The unit's eight values, terrain ranks and effect line as they stand.
PartsSceneValues ReadPartsValues(vela::mt::Coordinator* unit);
// Mode 1's preview: the list row's kind put into the selected slot for the reading, the slot and the unit restored.
void ComputePartsListPreview();
// The holder list's preview of the unit under the cursor with the part (all parts in marking mode) taken out.
PartsSceneValues ComputeHolderPreview(vela::mt::Coordinator* holder);
// Choosing the list row's kind for the selected slot (mode 1).
void ChoosePartForSlot();
// Taking the part of the holder list's kind from the unit (mode 2, outside marking mode).
void TakePartFromUnit(vela::mt::Coordinator* holder);
// The class byte of a part kind's row (the icon shown is class + 1); -1 without a row.
int32_t GetPartClassByte(int32_t kind);
// The unit's slots that count for the holder list's kind (-1 any part; bonus copies left out in take-off mode).
int32_t CountPartHolderSlots(vela::mt::Coordinator* unit, int32_t kind);
// The holder list's unit under the cursor; null when the list is empty.
vela::mt::Coordinator* GetPartHolderUnderCursor();
// The current unit has another form to show.
bool HasPartsSceneForms();
