/*
 * Answers small lookups for the message layer from fixed tables, and brackets drawing with one
 * shared saved render state. The lookups reduce a place, position or key to a table entry and
 * report failure through their return value, with the outputs set to 0. The current message record
 * is only peeked at, so asking for it does not advance the script.
 */
#include "dialogue/message_adapters.h"

#include <array>

#include "data/scenario/scenario_executor.h"
#include "dialogue/engine/script_engine.h"
#include "data/providers/script_engines.h"
#include "draw2d/render_state_scope.h"
#include "intermission/pictures/status_pictures.h"

namespace {

struct FrameRow {
    int32_t column;  // positions: column, column + 5, column + 10
    int32_t frameId;
    int32_t personKind;
};

// Searched in order; kind 5 (every position, frame 9) is handled after the table.
constexpr std::array<FrameRow, 10> kFrameRows{{
    {0, 2, 3}, {1, 3, 3}, {2, 4, 3}, {3, 0, 1}, {4, 0, 1},
    {0, 1, 4}, {1, 1, 4}, {2, 1, 4}, {3, 0, 1}, {4, 0, 1},
}};
constexpr int32_t kPilotPictureKind = 5;
constexpr int32_t kPilotPictureFrame = 9;
constexpr int32_t kMonitorStyleFlag = 0x04;

constexpr std::array<int32_t, 5> kPortraitChannels{2, 3, 4, 6, 0};

// Status images 6, 7, 8, 5 of keys 1 to 4.
constexpr std::array<int32_t, 4> kStatusImageKinds{6, 7, 8, 5};

}  // namespace

bool GetPortraitChannel(int32_t place, int32_t& out) {
    if (place < 0 || place >= static_cast<int32_t>(kPortraitChannels.size())) {
        out = 0;
        return false;
    }
    // Channel 0 is a real result, for place 4, so callers must test the return value and not the
    // output.
    out = kPortraitChannels[static_cast<std::size_t>(place)];
    return true;
}

bool GetFrameId(int32_t position, int32_t& out, int32_t personKind, int32_t kindFlags) {
    out = 0;
    const int32_t column = MessagePositionColumn(position);
    if (column < 0) return false;
    // -1 marks "no row", since 0 is a valid frame id.
    int32_t frame = -1;
    if (personKind == kPilotPictureKind) {
        frame = kPilotPictureFrame;
    } else {
        for (const FrameRow& row : kFrameRows) {
            if (row.personKind == personKind && row.column == column) {
                frame = row.frameId;
                break;
            }
        }
    }
    if (frame < 0) return false;
    // Position 6 is column 1, so kind 3 gets frame 3, or 7 in monitor style. Frames 0 and 9 lie
    // outside the shifted range and stay as they are.
    if ((kindFlags & kMonitorStyleFlag) != 0 && frame >= 1 && frame <= 4) frame += 4;
    out = frame;
    return true;
}

bool GetStatusImageRect(int32_t key, float& x, float& y, float& width, float& height) {
    x = y = width = height = 0.0f;
    if (key < 1 || key > static_cast<int32_t>(kStatusImageKinds.size())) return false;
    // A status image kind is the layout number of a status picture's flags.
    GetPictureLayoutOrigin(static_cast<uint32_t>(kStatusImageKinds[static_cast<std::size_t>(key - 1)]), x, y, width,
                           height);
    return true;
}

const EvSrcRecord* GetCurrentMessageRecord() {
    const CScriptEngine* engine = GetActiveScriptEngine();
    const EvSrcRecord* next = engine != nullptr ? engine->Source()->PeekNext() : nullptr;
    // Without an active engine this passes null, so EvSrcTypeOf has to accept it.
    const int32_t type = EvSrcTypeOf(next);
    return EvSrcIsTextKind(type) ? next : nullptr;
}

namespace {
// The message layer's one saved render state: persons and widgets bracket their drawing with it.
RenderStateScope& MessageLayerRenderState() {
    // Built on the first call and shared by both functions below, so a second Save before Restore
    // works on the same object.
    static RenderStateScope scope;
    return scope;
}
}  // namespace

void SaveMessageRenderState() { MessageLayerRenderState().Save(); }
void RestoreMessageRenderState() { MessageLayerRenderState().Restore(); }
