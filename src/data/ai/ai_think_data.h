// The think record of a computer-controlled unit, and how one is read from a Lua think table.
//
// A think table is an array of 26 values, or of 29 whose values 1 to 3 carry the record's three labels. Each value
// is a number, or a string holding an unsigned number (with an optional base prefix: "0x10", "017") followed by
// text.
#pragma once
#include <cstdint>
#include <span>
#include <string>

struct lua_State;

namespace rask::mt {

class AiThinkData {
public:
    AiThinkData() = default;

    // A label, null when none was given.
    const char* Label(int i) const { return labels_[i].empty() ? nullptr : labels_[i].c_str(); }
    void SetLabel(int i, std::string_view text) { labels_[i] = text; }
    // The fields by name. The numbers after the flags come in the table's order: three 32-bit ids, seven 16-bit
    // values (order kind, order y, the order's area, the switch flag) and fifteen 8-bit values (ThinkByte).
    enum ThinkByte : int {
        kClassRule, kSwitchKind, kSwitchCount, kTurnGate, kMapWeaponMinHostile, kMapWeaponOthersLimit, kFocusGroup,
        kReachLevel, kResponseMode, kResponseSpread, kAiMode, kPreferMode, kRobotChoice, kAttackTag, kSpare,
    };
    uint32_t Flags() const { return first; }
    int32_t EscortId() const { return static_cast<int32_t>(values[0]); }
    int32_t FixedTargetId() const { return static_cast<int32_t>(values[1]); }
    int32_t ProtectedId() const { return static_cast<int32_t>(values[2]); }
    int16_t OrderKind() const { return static_cast<int16_t>(shorts[0]); }
    int16_t OrderY() const { return static_cast<int16_t>(shorts[1]); }
    // i 0..3: x1, y1, x2, y2.
    int16_t OrderRect(int i) const { return static_cast<int16_t>(shorts[2 + i]); }
    uint16_t SwitchFlag() const { return shorts[6]; }
    uint8_t Byte(ThinkByte b) const { return bytes[b]; }
    // The AI's mode: the eleventh of the 8-bit values.
    uint8_t AiMode() const { return bytes[kAiMode]; }

    uint32_t first = 0;
    uint32_t values[3] = {};
    uint16_t shorts[7] = {};
    uint8_t unsetByte = 0;  // never filled from Lua
    uint8_t bytes[15] = {};

private:
    std::string labels_[3];
};

// One value of a think table: the number, and the text after it (the previous string's text for a number value).
struct ThinkValue {
    uint32_t value = 0;
    std::string_view text;
};

// The number layouts of a think table.
inline constexpr int kThinkTableSize = 26;
inline constexpr int kThinkTableSizeWithLabels = 29;

// Reads a string value of a think table the way a 32-bit strtoul with base 0 does: an out-of-range number reads as
// 0xFFFFFFFF, a negative one as its 32-bit negation; the text is whatever follows the number (the whole string when
// it holds none) and points into `text`.
ThinkValue ParseThinkString(const char* text);

// Fills `record` from the values of a think table (all of them, or the first 30 of a longer one): false for none,
// leaving the record unchanged. With exactly 29 values, values 1 to 3 give the labels (an empty text keeps the
// label) and the numbers start at value 4; else at value 1. Fields past the table's end are zeroed.
bool FillThinkRecord(std::span<const ThinkValue> values, AiThinkData& record);

// Reads the table at `index` of `state` in lua_next order into `record` (FillThinkRecord). A value that is not a
// table, or a table without values, gives false and leaves the record unchanged. The stack is left as it was.
bool ReadThinkRecord(lua_State* state, int index, AiThinkData& record);

}  // namespace rask::mt
