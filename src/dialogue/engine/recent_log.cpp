// What the two engines do differently for the lines they show: the map dialogue keeps the recent lines it showed
// (each once, so a skip passing over a line again does not log it twice; a speaker the character-name table does not
// know is not logged) and opens the back log over them, and each engine lays out its window's text rows for a choice.
#include <cstring>

#include "data/master/runtime_build.h"
#include "dialogue/backlog/recent_lines.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/text/message_text_style.h"

namespace {

// The advance of a character column in the layout of a choice's rows.
constexpr int32_t kColumnAdvance = 29;

bool SameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return std::strcmp(a, b) == 0;
}

bool LeadsWithText(const char* text) { return text != nullptr && text[0] != '\0' && text[0] != '\n'; }

float FillTextLayout(TextLayoutRecord* layout, const MessageTextStyle* style) {
    if (layout == nullptr || style == nullptr) return 0.0f;
    const auto left = static_cast<float>(style->x);
    const auto top = static_cast<float>(style->y);
    const int32_t columns = (int32_t{style->boxRight} - style->boxLeft) / kColumnAdvance;
    const auto gap = static_cast<float>(style->lineSpacing);
    layout->first = -1;
    layout->rowHeight = static_cast<float>(style->glyphHeight + 3);
    layout->lineCount = 1;
    layout->palette = style->paletteIndex;
    for (int32_t i = 0; i < 3; ++i) {
        TextLayoutRecord::Row& row = layout->rows[static_cast<std::size_t>(i)];
        row.x = left;
        row.right = static_cast<float>(columns * kColumnAdvance) + left;
        row.y = top + 2.0f + static_cast<float>(i + 1) * gap;
    }
    return top;
}

}  // namespace

bool CScriptEngine_DlgEv::AddToRecentLog(const EvSrcRecord* record) {
    if (record == nullptr || record->text == nullptr || record->value6 == kUnloggedLine) return false;
    const int32_t type = EvSrcTypeOf(record);
    if (!EvSrcIsTextKind(type)) return false;
    // A speaker is logged only when the character-name table knows the code; a line without one is narration.
    const char* person = vela::mt::CommandValueText(*record, 4);
    if (person != nullptr && GetCachedPilotIdByCode(person) == -1) return false;
    vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
    for (int32_t i = lines.LastIndex(); i >= 0; --i) {
        const EvSrcRecord* logged = lines.Record(i);
        if (logged->table == record && SameText(lines.EntryAt(i).personCode, person) &&
            SameText(logged->text, record->text)) {
            return false;
        }
    }
    return lines.Append(*record);
}

bool CScriptEngine_DlgEv::OpenBackLogAt(const EvSrcRecord* record, const EvSrcRecord* start) {
    const vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
    if (lines.LastIndex() >= 1) return OpenBackLog(lines.Record(lines.LastIndex()), lines.Record(0));
    if (record != nullptr && record->text != nullptr && record->value6 != kUnloggedLine) {
        return CScriptEngine::OpenBackLogAt(record, start);
    }
    return false;
}

float CScriptEngine_DlgEv::GetTextLayout(TextLayoutRecord* layout, const char* text) const {
    return FillTextLayout(layout, LeadsWithText(text) ? GetMapBodyStyle() : GetMapBodyStyleAlt());
}

float CScriptEngine_SDemo::GetTextLayout(TextLayoutRecord* layout, const char* text) const {
    return FillTextLayout(layout, LeadsWithText(text) ? GetDemoBodyStyleA() : GetDemoBodyStyleB());
}
