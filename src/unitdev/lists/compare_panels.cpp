/*
 * Decides which elements, numbers, texts and images a before-and-after panel shows and in what
 * style, and paints them through the system skin. A skin callback takes the record from the draw
 * parameters' user data, wraps the parameters in a painter and runs the matching draw function,
 * which talks only to the abstract painter. The painter lends the one shared DrawParam to each
 * skin call and puts it back afterwards, so a style does not leak into the next sub-part. The row
 * offset is the exception: it stays until it is set again or the painter is destroyed.
 */
#include "unitdev/lists/compare_panels.h"

#include "draw2d/skin/skin_format.h"
#include "data/providers/sys_text.h"

uint8_t CompareNumberColour(int32_t before, int32_t after) {
    if (after < before) return comparepanel::kWorse;
    if (after > before) return comparepanel::kBetter;
    return 0;
}

namespace {

using namespace comparepanel;

constexpr PanelStyle kPanelPlain{};
constexpr PanelStyle kPanelDimmed{0, 0, kDimLevel, 0};
constexpr int kPanelTerrainCount = 4;

// Colour 0 must leave kColourOn out, or the palette would replace the record's own colour. Colour
// 4 with kOverlayA gives flags 0x10000400; colour 0 gives just 0x10000000.
PanelStyle CompareColoured(uint8_t colour, uint32_t flags) {
    PanelStyle style;
    style.colour = colour;
    style.flags = flags | (colour != 0 ? kColourOn : 0);
    return style;
}

// A value element drawn with the two overlay passes.
void DrawCompareOverlaid(ComparePainter& painter, int n, int32_t value, uint8_t colour) {
    painter.Value(n, value, CompareColoured(colour, kOverlayA));
    painter.Value(n, value, CompareColoured(colour, kOverlayB));
}

// Copies all four ranks whatever the mask says; the mask alone picks the terrains drawn, so one
// set of ranks can be painted in several passes.
RankElementData CompareRanksWithMask(const uint8_t (&ranks)[4], uint8_t mask) {
    RankElementData data;
    for (int i = 0; i < kPanelTerrainCount; ++i) data.ranks[i] = ranks[i];
    data.mask = mask;
    return data;
}

void DrawCompareImages(ComparePainter& painter, const PanelStyle& style) {
    for (int n = 0; n < 8; ++n) painter.Image(n, style);
}

// Fills only the after half of the panel, dimmed. The before half, elements 0 to 2 and numbers 0
// to 4, gets no draw call.
void DrawUnitUnchanged(const UnitCompareSide& after, ComparePainter& painter) {
    painter.Value(3, after.groups[0], kPanelDimmed);
    painter.Value(4, after.groups[1], kPanelDimmed);
    for (int i = 0; i < 5; ++i) painter.Number(5 + i, after.values[i], false, kPanelDimmed);
    painter.Ranks(5, CompareRanksWithMask(after.ranks, kAllTerrains), kPanelDimmed);
    DrawCompareImages(painter, kPanelDimmed);
}

}  // namespace

void DrawUnitCompare(const UnitCompareRecord& record, ComparePainter& painter) {
    const UnitCompareSide& before = record.before;
    const UnitCompareSide& after = record.after;
    // The selection index decides, not the values: two different selections with equal values
    // still get the full panel with both halves.
    if (before.selection == after.selection) {
        DrawUnitUnchanged(after, painter);
        return;
    }
    painter.Value(0, before.groups[0], kPanelPlain);
    painter.Value(1, before.groups[1], kPanelPlain);
    for (int i = 0; i < 5; ++i) painter.Number(i, before.values[i], false, kPanelPlain);
    painter.Ranks(2, CompareRanksWithMask(before.ranks, kAllTerrains), kPanelPlain);

    for (int g = 0; g < 2; ++g) {
        DrawCompareOverlaid(painter, 3 + g, after.groups[g], CompareNumberColour(before.groups[g], after.groups[g]));
    }

    for (int i = 0; i < 5; ++i) {
        PanelStyle style;
        if (after.values[i] < before.values[i]) style = {kWorse, kNumberLower, 0, 0};
        if (after.values[i] > before.values[i]) style = {kBetter, kNumberHigher, 0, 0};
        painter.Number(5 + i, after.values[i], false, style);
    }

    // Each terrain lands in exactly one mask, and a lower rank is better. Before {2,1,3,0} and
    // after {1,1,4,0} give better 0x01, worse 0x04 and unchanged 0x0A.
    uint8_t unchanged = 0, better = 0, worse = 0;
    for (int i = 0; i < kPanelTerrainCount; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if (after.ranks[i] == before.ranks[i]) unchanged |= bit;
        else if (after.ranks[i] < before.ranks[i]) better |= bit;
        else worse |= bit;
    }
    // Both overlay passes cover all four terrains; the three masked passes then draw each terrain
    // once more in its own colour. A mask of 0 is still passed on.
    painter.Ranks(5, CompareRanksWithMask(after.ranks, kAllTerrains), CompareColoured(0, kOverlayA));
    painter.Ranks(5, CompareRanksWithMask(after.ranks, kAllTerrains), CompareColoured(0, kOverlayB));
    painter.Ranks(5, CompareRanksWithMask(after.ranks, unchanged), kPanelPlain);
    painter.Ranks(5, CompareRanksWithMask(after.ranks, better), CompareColoured(kBetter, 0));
    painter.Ranks(5, CompareRanksWithMask(after.ranks, worse), CompareColoured(kWorse, 0));
    DrawCompareImages(painter, kPanelPlain);
}

const char* TerrainRankLetterKey(int32_t rank) {
    static constexpr const char* kKeys[6] = {"BTKW_S", "BTKW_A", "BTKW_B", "BTKW_C", "BTKW_D", "BTKW_BAR_2"};
    // Negative ranks share the bar with 5 and above, so the index stays inside the table.
    if (rank < 0 || rank > 5) rank = 5;
    return kKeys[rank];
}

void DrawPilotStatCompare(const PilotStatCompareRecord& record, ComparePainter& painter) {
    for (int i = 0; i < 10; ++i) {
        const PilotCompareRow& row = record.rows[i];
        // Unlocked, only the selected row is plain; locked, all ten rows are plain and selectedRow
        // has no effect.
        const PanelStyle rowStyle = record.locked == 0 && i != record.selectedRow ? kPanelDimmed : kPanelPlain;
        if (i < 6) {
            if (i < 2 && record.kind4 != 0) {
                // The second label stays dimmed even when its row is selected, while the numbers
                // beside it follow the row style.
                painter.SysText(i, kKind4LabelKeys[i], i == 1 ? kPanelDimmed : rowStyle);
            } else {
                painter.Value(i, i, rowStyle);
            }
            painter.Number(i, row.oldValue, false, rowStyle);
            PanelStyle newStyle = rowStyle;
            // Only a rise is coloured; a fall keeps the row style. Since newStyle starts from
            // rowStyle, a dimmed row stays dimmed under the colour.
            if (row.newValue > row.oldValue) newStyle.colour = kBetter, newStyle.flags |= kColourOn;
            painter.Number(i + 6, row.newValue, false, newStyle);
            // Three columns of six: row 2 uses numbers 14, 20 and 26. Together they fill 12 to 29,
            // and the terrain rows go on from 30.
            for (int k = 0; k < 3; ++k) painter.Number(i + 12 + 6 * k, row.further[k], false, rowStyle);
            continue;
        }
        painter.Value(i, i, rowStyle);
        // Old letters take texts 2 to 5 and new letters 6 to 9, which leaves texts 0 and 1 to the
        // kind-4 labels.
        painter.SysText(i - 4, TerrainRankLetterKey(row.oldValue), rowStyle);
        PanelStyle newStyle = rowStyle;
        if (row.newValue < row.oldValue) newStyle.colour = kBetter, newStyle.flags |= kColourOn;
        painter.SysText(i, TerrainRankLetterKey(row.newValue), newStyle);
        painter.Number(i + 24, row.further[0], false, rowStyle);
    }
}

void DrawSkillListCompare(const SkillListCompareRecord& record, ComparePainter& painter) {
    for (int i = 0; i < kSkillEntryMax; ++i) {
        const SkillCompareEntry& entry = record.entries[i];
        // The first null name ends the list, so entries must be packed without gaps.
        if (entry.name == nullptr) break;
        painter.SetRowOffset(kSkillEntryPitch * static_cast<float>(i));
        const bool faded = entry.value <= 0 || (record.mode == 1 && record.locked == 0 && i != record.selected);
        PanelStyle style = faded ? PanelStyle{0, 0, kDimLevel, kHalfBrightness} : kPanelPlain;
        painter.Text(0, entry.name, style);
        // Applied on top of the fading, so an entry above the threshold takes the colour even
        // while it is dimmed.
        if (entry.value > record.threshold) style.colour = kWorse, style.flags |= kColourOn;
        painter.Number(0, entry.value, true, style);
    }
    painter.SetRowOffset(0);
}

// ---- painting through the skin ----

namespace {

constexpr int kPanelStateNormal = 0;
constexpr float kPanelPixelsPerUnit = 540.0f;

// Borrows the caller's DrawParam for its lifetime and restores the saved copy when destroyed.
// Copying is disabled because a second painter would restore the same parameters again.
class SkinComparePainter final : public ComparePainter {
public:
    SkinComparePainter(SkinRecord subPart, DrawParam* param)
        : param_(param), saved_(*param), skin_(GetSystemSkin()),
          part_(skin_ != nullptr && subPart != nullptr ? skin_->GetSubPartTarget(subPart) : nullptr) {}
    ~SkinComparePainter() override { *param_ = saved_; }
    SkinComparePainter(const SkinComparePainter&) = delete;
    SkinComparePainter& operator=(const SkinComparePainter&) = delete;

    bool Ready() const { return skin_ != nullptr && part_ != nullptr; }

    // The skin gets the address of a local through userData. That holds because Styled draws at
    // once and resets userData before the local goes out of scope.
    void Value(int n, int32_t value, const PanelStyle& style) override {
        int32_t data = value;
        Styled(style, &data, [&] { skin_->DrawSubPart21(kPanelStateNormal, part_, n, param_); });
    }
    void Ranks(int n, const RankElementData& data, const PanelStyle& style) override {
        RankElementData copy = data;
        Styled(style, &copy, [&] { skin_->DrawSubPart21(kPanelStateNormal, part_, n, param_); });
    }
    void Number(int n, int32_t value, bool zeroStyle, const PanelStyle& style) override {
        Styled(style, param_->userData, [&] {
            if (zeroStyle) skin_->DrawNumberSubPartZero(value, part_, n, param_);
            else skin_->DrawNumberSubPart(value, part_, n, param_);
        });
    }
    void SysText(int n, const char* key, const PanelStyle& style) override {
        const char* text = GetSysText(key, 0);
        if (text != nullptr) Text(n, text, style);
    }
    void Text(int n, const char* text, const PanelStyle& style) override {
        Styled(style, param_->userData, [&] { skin_->DrawTextSubPart(text, part_, n, param_, 0); });
    }
    void Image(int n, const PanelStyle& style) override {
        Styled(style, param_->userData, [&] { skin_->DrawImageSubPart(kPanelStateNormal, part_, n, param_); });
    }
    // Counts from the saved y, so offsets do not add up: row 3 at 114 design pixels lies about
    // 0.211 below the panel's own position.
    void SetRowOffset(float designPixels) override { param_->y = saved_.y + designPixels / kPanelPixelsPerUnit; }

private:
    // Zero colour, alpha or brightness leaves that setting as the caller had it, and flags are
    // only added, never cleared. The y found after the draw outlives the restore, so a move made
    // while drawing is kept.
    template <typename Draw>
    void Styled(const PanelStyle& style, void* data, Draw draw) {
        const DrawParam before = *param_;
        param_->userData = data;
        param_->flags |= style.flags;
        if (style.colour != 0) {
            param_->paletteIndex = style.colour;
            param_->colorOperation = 1;
        }
        if (style.alpha != 0) {
            param_->flags |= drawflag::kAlpha;
            param_->alpha = style.alpha;
        }
        if (style.brightness != 0) {
            param_->flags |= drawflag::kBrightness;
            param_->brightness = style.brightness;
        }
        draw();
        const float y = param_->y;
        *param_ = before;
        param_->y = y;
    }

    DrawParam* param_;
    DrawParam saved_;
    KZT_Skin* skin_;
    SkinRecord part_;
};

// The cast is unchecked, so the dialog must supply exactly the record type bound here. The record
// pointer is read first because the painter replaces userData during its draws.
template <typename Record, void (*Draw)(const Record&, ComparePainter&)>
void PaintPane(SkinRecord subPart, DrawParam* param) {
    if (param == nullptr || param->userData == nullptr) return;
    const auto* record = static_cast<const Record*>(param->userData);
    SkinComparePainter painter(subPart, param);
    if (painter.Ready()) Draw(*record, painter);
}

}  // namespace

void UnitComparePane(SkinRecord subPart, DrawParam* param) {
    PaintPane<UnitCompareRecord, DrawUnitCompare>(subPart, param);
}
void PilotStatComparePane(SkinRecord subPart, DrawParam* param) {
    PaintPane<PilotStatCompareRecord, DrawPilotStatCompare>(subPart, param);
}
void SkillListComparePane(SkinRecord subPart, DrawParam* param) {
    PaintPane<SkillListCompareRecord, DrawSkillListCompare>(subPart, param);
}
