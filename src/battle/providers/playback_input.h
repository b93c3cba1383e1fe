// The record one battle animation plays: the units, their weapons, the two sides' backgrounds, up to six actions
// with their participants and per-target results, and the presentation options. The battle calculation fills it for
// a map battle, a demo record for a demo battle.
#pragma once

#include <array>
#include <cstdint>

// A descriptor's attributes (robot, weapon, background, quote tables).
struct AttributeSet {
    int8_t category = 0;
    int8_t subcategory = 0;
    std::array<uint8_t, 2> bytes{};
    std::array<uint32_t, 3> bits{};
};
static_assert(sizeof(AttributeSet) == 16);

struct BattleWeaponEntry {
    const void* data = nullptr;  // resolved at playback begin
    uint32_t dataValue = 0;
    AttributeSet attributes;
    uint64_t value = 0;
    int16_t number = -1;  // -1: none
    int16_t value2 = 0;
    uint16_t flagValue = 256;
    int16_t value3 = 0;
};

struct RunningValues;  // the world's running {HP, EN} of a unit

inline constexpr int kPlaybackUnits = 10;
inline constexpr int kUnitWeapons = 12;
inline constexpr int kUnitSecondList = 4;
inline constexpr int kUnitCrew = 6;

struct BattleUnitEntry {
    const void* robotData = nullptr;  // resolved at playback begin from the robot number
    uint32_t robotDataValue = 0;
    AttributeSet attributes;       // the robot's
    AttributeSet pilotAttributes;  // the pilot's, read by the quote conditions
    // The weapon list and the second list, contiguous.
    std::array<BattleWeaponEntry, kUnitWeapons> weapons{};
    std::array<BattleWeaponEntry, kUnitSecondList> secondList{};
    int32_t maxHp = 5000;
    int32_t hp = 5000;
    int16_t maxEn = 200;
    int16_t en = 200;
    int16_t robotNumber = -1;
    uint8_t status = 0;  // bit 2 read by the quote conditions
    uint8_t byte1 = 0;
    uint8_t weaponCount = 0;
    uint8_t secondListCount = 0;
    uint8_t unitIndex = 0;  // 0..9, its position
    int16_t pilotCutIn = -1;  // PCI00 entry before the weapon's offset; -1 none
    int16_t quoteSet = -1;    // the pilot's DNAC5 quote set; -1 none
    // The names of the unit's crew, its pilot first (a demo unit has none): who speaks the unit's quotes.
    std::array<const char*, kUnitCrew> crewNames{};
    uint8_t crewCount = 0;
    RunningValues* running = nullptr;
};

struct BattleSideRecord {
    int32_t scrollClass = 0;
    int32_t value = 0;
    AttributeSet background;  // its byte 14 is the layers' background flag
    int32_t panelKind = 0;    // 0..3
    int16_t backgroundNumber = 0;
    uint8_t backgroundFlag = 0;
    uint8_t sideIndex = 0;  // 0, 1
};

struct BattleActorEntry {
    BattleUnitEntry* unit = nullptr;
    uint8_t actionCode = 0;
    int16_t enCost = 0;
    uint16_t value = 0;
    int16_t soundValue = 0;
    uint8_t markAll = 0;      // 0 from the calculation, set by demo records
    uint8_t multiTarget = 0;  // set on the leader entry
    int16_t weaponAnimation = -1;  // WP00 entry of the leader's weapon animation
    int16_t cutIn = -2;            // >= 0 the weapon's cut-in, -1 the pilot's, below -1 none
    uint8_t variantByte = 0;       // the exchange plays the action's variant class
    uint8_t quoteClass = 0;        // an attacking leader's class quote is quote kind 32 + this
};

struct BattleExtraUnit {
    BattleUnitEntry* unit = nullptr;
    std::array<uint8_t, 24> values{};
};

// Results of a target: 0 damaged, 1 no damage, 2 evaded or nullified.
enum ResultKind : int32_t { kResultDamaged = 0, kResultNoDamage = 1, kResultEvaded = 2 };

struct BattleTargetResult {
    BattleUnitEntry* unit = nullptr;
    int32_t barrierId = 0;
    int16_t barrierValue = 0;
    uint8_t barrierShown = 0;
    int16_t guardValue = 0;
    uint8_t guardShown = 0;
    uint8_t markB = 0;
    int32_t value = 0;
    int16_t value2 = 0;
    uint8_t byte1 = 0;
    uint8_t markC = 0;
    std::array<int32_t, 3> values{};
    uint8_t valueCount = 0;
    int8_t signedByte = 0;
    int32_t resultKind = kResultDamaged;
    int32_t damage = 0;
    uint8_t byte2 = 0;
    uint8_t secondDefence = 0;
    int32_t hpState = 0;  // 0..3
};

inline constexpr int kActionActors = 2;
inline constexpr int kActionTargets = 2;
inline constexpr int kActionExtraUnits = 2;
inline constexpr int kSecondaryTargets = 2;

struct SecondaryTargetList {
    std::array<BattleUnitEntry*, kSecondaryTargets> units{};
    BattleUnitEntry* leader = nullptr;
    uint8_t count = 0;
};

struct PlaybackAction {
    std::array<BattleActorEntry, kActionActors> actors{};
    std::array<BattleExtraUnit, kActionExtraUnits> extraUnits{};
    std::array<BattleTargetResult, kActionTargets> targets{};
    uint8_t actorCount = 0;
    uint8_t targetCount = 0;
    uint8_t extraUnitCount = 0;
    SecondaryTargetList secondary;
    int32_t presentationKind = 0;
    uint8_t side = 0;  // the acting team
    int32_t bannerCode = 0;  // 0..3 or -1
    uint8_t bannerFlag = 0;
    uint8_t counter = 0;
    uint8_t byte1 = 0;
    uint8_t finalFlag = 0;
    uint8_t variantClass = 0;
};

inline constexpr int kPlaybackActions = 6;

// Indexes of the option block.
enum PlaybackOption : int {
    kOptFacesShown = 0,     // the side panels
    kOptCaptions = 1,       // the caption labels and the cut-in banner
    kOptDamageFigures = 2,
    kOptWindowAnimation = 3,
    kOptSpeaker = 4,        // the speaker caption
    kOptFacePanel = 5,
    kOptPresentationValue8 = 8,
    kOptButtonIcons = 9,
    kOptActionCount = 16,
    kOptPlayerSide = 17,
    kOptTitle = 18,  // opening blur, title overlay, no input
    kOptPresentationValue19 = 19,
    kOptPresentationValue20 = 20,  // int16 in bytes 20 and 21
    kOptTitleKind = 22,
    kOptKeepStates = 23,  // keep the given hpState values
    kOptNoInput = 24,
    kOptQuote = 25,
};
inline constexpr int kPlaybackOptionBytes = 26;

struct BattlePlaybackInput {
    std::array<BattleUnitEntry, kPlaybackUnits> units{};
    uint32_t unitCount = 0;
    uint32_t language = 0;
    std::array<BattleSideRecord, 2> sides{};
    std::array<PlaybackAction, kPlaybackActions> actions{};
    std::array<uint8_t, kPlaybackOptionBytes> options{};
};

// Resets every entry (5000 HP and 200 EN of each, no robot or weapon, empty actions) and takes the game's language.
void ResetPlaybackInput(BattlePlaybackInput& input, int language);

// Appenders: the next free entry, or null when the list is full (the caller then skips the entry).
BattleUnitEntry* AddUnitEntry(BattlePlaybackInput& input);
BattleWeaponEntry* AddWeaponEntry(BattleUnitEntry& unit);
BattleWeaponEntry* AddSecondListEntry(BattleUnitEntry& unit);
BattleActorEntry* AddActorEntry(PlaybackAction& action);
BattleExtraUnit* AddExtraUnit(PlaybackAction& action);
BattleTargetResult* AddTargetResult(PlaybackAction& action);
BattleUnitEntry** AddSecondaryTarget(SecondaryTargetList& list);
// Appends to the result's value list while it holds fewer than 3.
void PushResultValue(BattleTargetResult& result, int32_t value);

void SetExtraUnitCount(PlaybackAction& action, int count);
int GetTargetCount(const PlaybackAction& action);
int GetExtraUnitCount(const PlaybackAction& action);
BattleTargetResult* GetTargetResult(PlaybackAction& action, int n);
BattleExtraUnit* GetExtraUnit(PlaybackAction& action, int n);
bool GetMarkAll(const BattleActorEntry& actor);
bool GetMultiTarget(const BattleActorEntry& actor);
bool GetBarrierShown(const BattleTargetResult& result);

// The three option columns: a map battle with a scripted presentation, a map battle's defaults, a demo record.
void SetPresentationOptions(BattlePlaybackInput& input, int16_t value, uint8_t titleKind, bool keepStates);
void SetDefaultOptions(BattlePlaybackInput& input, int16_t value, bool keepStates);
void SetDemoOptions(BattlePlaybackInput& input);

// Faces are shown and the second action is not the final one.
bool FacesWithoutFinalSecond(const BattlePlaybackInput& input);

// How a target reacts to its result.
int ReactionClass(const BattleTargetResult& result);  // 0, 1, 2
int ReactionState(const BattleTargetResult& result);  // 1..4
bool ReactionTestA(const BattleTargetResult& result);
bool ReactionTestB(const BattleTargetResult& result);
bool ReactionTestC(const BattleTargetResult& result);
bool ReactionTestD(const BattleTargetResult& result);

// Appends the extra weapons of the first combination row that fits unit n's weapons (none when no row fits).
void FillUnitWeaponSkins(BattlePlaybackInput& input, int n);

// At playback begin: each unit's robot attribute set by its robot number, its weapon combination's extra weapons
// (FillUnitWeaponSkins), every weapon entry's attribute set by its weapon number, each side's background set by its
// background number. The data references come with the loaded archives.
void ResolvePlaybackInput(BattlePlaybackInput& input);

// The input the current playback plays (null before the first battle).
BattlePlaybackInput* CurrentPlaybackInput();
