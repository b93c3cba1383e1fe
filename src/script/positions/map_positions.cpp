// The position commands' core: packing, the pairs of SC_POS, the last position key and its unit, screen offsets.
#include "map/providers/map_positions.h"

#include <lua.hpp>

#include <optional>

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/map_geometry.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "script/lua/lua_table_reader.h"
#include "data/lua/tagged_value.h"
#include "script/map_position.h"
#include "data/providers/placement_search.h"
#include "script/selectors/unit_selectors.h"

namespace {

constexpr int32_t kSquadRecordTable = 139;
constexpr int32_t kLayoutRecordTable = 140;
constexpr int32_t kLowestOffsetKind = -127;
constexpr int32_t kHighestOffsetKind = 128;
// Values before x and y in each record table (the texts and numbers that the position does not use).
constexpr int kSquadRecordSkipped = 1 + 2 + 16 + 1;
constexpr int kLayoutRecordSkipped = 1 + 5;
constexpr float kBaseScreenWidth = 1280.0f;
constexpr float kBaseScreenHeight = 720.0f;

LastPositionKey g_lastPosition;
vela::mt::Coordinator* g_eventUnits[2] = {};

bool IsRememberedKind(int32_t kind) {
    switch (kind) {
    case 129:
    case 130:
    case 137:
    case 143:
    case 144:
    case 146: return true;
    default: return false;
    }
}

bool NamesRobot(int32_t kind) { return kind == 130 || kind == 144; }

// The x and y after the skipped values of a record table at `index`; none when it is not a table or ends early.
std::optional<MapCellRef> RecordTableCell(lua_State* state, int index, int skipped) {
    const int saved = BeginTableRead(state, index);
    if (saved < 0) return std::nullopt;
    std::optional<MapCellRef> cell;
    int read = 0;
    while (read < skipped && NextTableNumber(state, nullptr, index)) ++read;
    MapCellRef found;
    if (read == skipped && NextTableNumber(state, &found.x, index) && NextTableNumber(state, &found.y, index)) {
        cell = found;
    }
    EndTableRead(state, saved, index);
    return cell;
}

// The cell of a position key pair; a remembered kind that resolves becomes the last position key.
std::optional<MapCellRef> KeyCell(int32_t kind, const TaggedValue& value) {
    PositionRef ref;
    ref.kind = kind;
    if (value.type == kTaggedString) {
        ref.text = value.value.text;
    } else if (value.type == kTaggedNumber) {
        ref.number = TruncateLuaNumber(value.value.number);
    }
    const std::optional<MapCellRef> cell = ResolvePositionRef(ref);
    if (cell && IsRememberedKind(kind)) {
        // A key text is kept as the id it names, so that the unit can be found again from the number alone.
        int32_t number = ref.number;
        if (ref.text != nullptr) number = NamesRobot(kind) ? RobotIdFromName(ref.text) : PilotIdFromName(ref.text);
        g_lastPosition = LastPositionKey{kind, number};
    }
    return cell;
}

}  // namespace

MapPosition ReadPositionArg(lua_State* state, int index) { return UnpackMapPosition(ScriptIntArg(state, index)); }

const LastPositionKey& GetLastPositionKey() { return g_lastPosition; }

void ForgetLastPositionKey() { g_lastPosition = LastPositionKey{}; }

int32_t PackMapPosition(int32_t x, int32_t y) {
    const auto high = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    return static_cast<int32_t>(high + static_cast<uint32_t>(y));
}

int32_t EvaluatePositionPairs(lua_State* state, int first, int last) {
    ForgetLastPositionKey();
    int16_t xSum = 0;
    int32_t ySum = 0;
    const auto add = [&](const MapCellRef& cell) {
        xSum = static_cast<int16_t>(xSum + cell.x);
        ySum += cell.y;
    };
    for (int index = first; index + 1 <= last; index += 2) {
        const int32_t kind = ScriptIntArg(state, index);
        if (kind == kSquadRecordTable || kind == kLayoutRecordTable) {
            const int skipped = kind == kSquadRecordTable ? kSquadRecordSkipped : kLayoutRecordSkipped;
            if (const std::optional<MapCellRef> cell = RecordTableCell(state, index + 1, skipped)) add(*cell);
            continue;
        }
        TaggedValue value;
        ReadTaggedArg(state, &value, index + 1);
        if (kind < kLowestOffsetKind) continue;
        if (kind <= kHighestOffsetKind) {
            add(MapCellRef{kind, value.type == kTaggedNumber ? TruncateLuaNumber(value.value.number) : 0});
            continue;
        }
        if (const std::optional<MapCellRef> cell = KeyCell(kind, value)) add(*cell);
    }
    return PackMapPosition(xSum, ySum);
}

bool UnitKeyOfPositionKind(int32_t kind, int32_t number, const char* text, ScriptKey& key) {
    switch (kind) {
    case 129:
    case 137: key.kind = 0; break;
    case 143:
    case 146: key.kind = 1; break;
    case 130: key.kind = 2; break;
    case 144: key.kind = 3; break;
    default: return false;
    }
    key.number = number;
    key.name = text;
    return true;
}

void ShowLastPositionUnit() {
    const LastPositionKey last = g_lastPosition;
    ScriptKey key;
    if (!UnitKeyOfPositionKind(last.kind, last.number, nullptr, key)) return;
    TagListMng& tags = rask::mt::InPlayTagList();
    rask::mt::TagDun* tag = FindTagByKey(tags, key);
    vela::mt::Coordinator* unit = FindUnitByKey(tags, key);
    if (last.kind == 137 || last.kind == 146) {
        // Only when the pilot's cursor cell is where the squad stands.
        int32_t x = 0;
        int32_t y = 0;
        bool showCursor = false;
        bool fastCamera = false;
        if (!FindPilotCursorCell(last.number, x, y, showCursor, fastCamera) || tag == nullptr || unit == nullptr) {
            return;
        }
        int16_t tagX = 0;
        int16_t tagY = 0;
        if (!rask::mt::GetTagMapPosition(tag, tagX, tagY) || tagX != x || tagY != y) return;
    }
    if (tag != nullptr && unit != nullptr) rask::mt::SelectTagSubSlot(tag, unit);
}

bool CellScreenOffset(int32_t x, int32_t y, int32_t& dx, int32_t& dy) {
    dx = 0;
    dy = 0;
    if (GetMapProjection() == nullptr) return false;
    const ScreenPoint point = CellToScreen(x, y, 0.0f);
    // The projection's own screen, brought to the 1280 x 720 base screen.
    const float sx = point.x * kBaseScreenWidth / GetProjectionScreenWidth();
    const float sy = point.y * kBaseScreenHeight / GetProjectionScreenHeight();
    dx = static_cast<int32_t>(sx - kBaseScreenWidth / 2.0f);
    dy = static_cast<int32_t>(sy - kBaseScreenHeight / 2.0f);
    return true;
}

void RecordEventUnits(vela::mt::Coordinator* first, vela::mt::Coordinator* second) {
    g_eventUnits[0] = first;
    g_eventUnits[1] = second;
}

vela::mt::Coordinator* GetEventUnit() { return g_eventUnits[0]; }
