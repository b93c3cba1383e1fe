// Before-and-after panels of the general dialogs and the pilot transfer: a unit's values, a pilot's stats and
// terrain ranks, and a list of named skills. A value that got better is drawn in colour 4, one that got worse in
// colour 1; for numbers better means higher, for terrain ranks (0 best .. 4, 5 none) lower.
//
// Each panel decides what to draw and hands every sub-part to a ComparePainter; the skin callbacks at the bottom
// paint through the skin with the record the dialog put in the draw parameters' user data.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

namespace comparepanel {
inline constexpr uint8_t kWorse = 1;
inline constexpr uint8_t kBetter = 4;
inline constexpr uint32_t kColourOn = 0x400;  // palette colour replaces the record's
inline constexpr uint32_t kOverlayA = 0x10000000;
inline constexpr uint32_t kOverlayB = 0x20000000;
inline constexpr uint32_t kNumberLower = 0x400000;
inline constexpr uint32_t kNumberHigher = 0x400400;
inline constexpr uint16_t kDimLevel = 96;       // with flag 0x100 (alpha scaled)
inline constexpr uint16_t kHalfBrightness = 128;
inline constexpr int32_t kSkillEntryMax = 30;
inline constexpr float kSkillEntryPitch = 38.0f;  // design pixels
inline constexpr uint8_t kAllTerrains = 0x0F;
}  // namespace comparepanel

// How one sub-part is drawn: palette colour (0 none), added flags, alpha level with flag 0x100 (0 unchanged),
// brightness (0 unchanged).
struct PanelStyle {
    uint8_t colour = 0;
    uint32_t flags = 0;
    uint16_t alpha = 0;
    uint16_t brightness = 0;
    bool operator==(const PanelStyle&) const = default;
};

// The data of a terrain-rank element: four ranks and the mask of the terrains (bit i = terrain i) drawn.
struct RankElementData {
    uint8_t ranks[4] = {};
    uint8_t mask = comparepanel::kAllTerrains;
};

// Sub-parts are named by kind: text n (kind 14), number n (15), image n (20) and element n (21, program-drawn).
class ComparePainter {
public:
    virtual ~ComparePainter() = default;
    // Element n with a 32-bit value as its data.
    virtual void Value(int n, int32_t value, const PanelStyle& style) = 0;
    virtual void Ranks(int n, const RankElementData& data, const PanelStyle& style) = 0;
    virtual void Number(int n, int32_t value, bool zeroStyle, const PanelStyle& style) = 0;
    // Text n with the text of a system-text key.
    virtual void SysText(int n, const char* key, const PanelStyle& style) = 0;
    // Text n with a text of the caller's.
    virtual void Text(int n, const char* text, const PanelStyle& style) = 0;
    virtual void Image(int n, const PanelStyle& style) = 0;
    // Moves every later sub-part down by that many design pixels (from the panel's own position).
    virtual void SetRowOffset(float designPixels) = 0;
};

// Colour of a number that went from `before` to `after` (higher is better): 1 lower, 4 higher, 0 unchanged.
uint8_t CompareNumberColour(int32_t before, int32_t after);

// One side of a unit comparison: selection index, movement and size groups, five values, four terrain ranks.
struct UnitCompareSide {
    int32_t selection = 0;
    int32_t groups[2] = {};
    int32_t values[5] = {};
    uint8_t ranks[4] = {};
};
struct UnitCompareRecord {
    UnitCompareSide before;
    UnitCompareSide after;
};

// A row of the pilot comparison: stat rows 0..5, terrain rows 6..9 (values are rank codes there).
struct PilotCompareRow {
    int32_t oldValue = 0;
    int32_t newValue = 0;
    int32_t further[3] = {};
};
struct PilotStatCompareRecord {
    uint8_t locked = 0;
    uint8_t kind4 = 0;  // rows 0 and 1 show the two fixed labels, row 1 greyed
    PilotCompareRow rows[10];
    int32_t selectedRow = 0;
};

struct SkillCompareEntry {
    const char* name = nullptr;
    int32_t value = 0;
};
struct SkillListCompareRecord {
    uint8_t locked = 0;
    int32_t mode = 0;  // 1: every entry but the selected one dimmed (unless locked)
    int32_t selected = 0;
    int32_t threshold = 0;
    SkillCompareEntry entries[comparepanel::kSkillEntryMax];
};

void DrawUnitCompare(const UnitCompareRecord& record, ComparePainter& painter);
void DrawPilotStatCompare(const PilotStatCompareRecord& record, ComparePainter& painter);
void DrawSkillListCompare(const SkillListCompareRecord& record, ComparePainter& painter);

// The system-text key of a terrain rank letter (0 "BTKW_S" .. 4 "BTKW_D", 5 and beyond "BTKW_BAR_2").
const char* TerrainRankLetterKey(int32_t rank);
// The system-text keys of the two labels of the pilot comparison's kind-4 rows.
inline constexpr const char* kKind4LabelKeys[2] = {"BTKW_COMPARE_KIND4_LABEL0", "BTKW_COMPARE_KIND4_LABEL1"};

// Skin callbacks: the record is the draw parameters' user data (nothing drawn without one).
void UnitComparePane(SkinRecord subPart, DrawParam* param);
void PilotStatComparePane(SkinRecord subPart, DrawParam* param);
void SkillListComparePane(SkinRecord subPart, DrawParam* param);
