#include "data/ai/ai_think_data.h"

#include "data/lua/lua_protected.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rask::mt {

namespace {

bool IsSpaceForNumber(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A Lua number as the integer the tables mean: truncated toward zero, kept to its low 32 bits; 0 for what no
// integer holds.
uint32_t NumberToValue(lua_Number number) {
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(number));
}

// Room for the values FillThinkRecord can tell apart: 30 stands for every longer table.
constexpr int kThinkValueRoom = kThinkTableSizeWithLabels + 1;

struct ThinkTableRead {
    ThinkValue values[kThinkValueRoom];
    int count = 0;
};

void CollectThinkValues(lua_State* state, ThinkTableRead& read) {
    std::string_view lastText;
    lua_pushnil(state);
    while (read.count < kThinkValueRoom && lua_next(state, 1) != 0) {
        ThinkValue& entry = read.values[read.count++];
        if (lua_type(state, -1) == LUA_TSTRING) {
            // Lua ends every string with a zero; the table keeps it alive while it is read.
            entry = ParseThinkString(lua_tostring(state, -1));
            lastText = entry.text;
        } else {
            entry.value = lua_type(state, -1) == LUA_TNUMBER ? NumberToValue(lua_tonumber(state, -1)) : 0;
            entry.text = lastText;
        }
        lua_pop(state, 1);
    }
}

}  // namespace

ThinkValue ParseThinkString(const char* text) {
    if (text == nullptr) return {};
    const char* p = text;
    while (IsSpaceForNumber(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p == '\0' || IsSpaceForNumber(*p) || *p == '+' || *p == '-') return {0, text};

    errno = 0;
    char* end = nullptr;
    const unsigned long long magnitude = std::strtoull(p, &end, 0);
    if (end == p) return {0, text};
    uint32_t value = 0xFFFFFFFFu;
    if (errno != ERANGE && magnitude <= 0xFFFFFFFFull) {
        value = static_cast<uint32_t>(magnitude);
        if (negative) value = 0u - value;
    }
    return {value, end};
}

bool FillThinkRecord(std::span<const ThinkValue> values, AiThinkData& record) {
    if (values.empty()) return false;
    record.first = values[0].value;
    std::size_t next = 1;
    if (values.size() == kThinkTableSizeWithLabels) {
        for (int i = 0; i < 3; ++i) {
            if (!values[1 + i].text.empty()) record.SetLabel(i, values[1 + i].text);
        }
        next = 4;
    }
    auto take = [&]() -> uint32_t { return next < values.size() ? values[next++].value : 0; };
    for (uint32_t& v : record.values) v = take();
    for (uint16_t& v : record.shorts) v = static_cast<uint16_t>(take());
    for (uint8_t& v : record.bytes) v = static_cast<uint8_t>(take());
    return true;
}

bool ReadThinkRecord(lua_State* state, int index, AiThinkData& record) {
    if (state == nullptr || !lua_istable(state, index)) return false;
    ThinkTableRead read;
    if (!vela::mt::RunProtected(state, CollectThinkValues, read, index)) return false;
    // Labels are copied while the table still holds its strings.
    return FillThinkRecord(std::span<const ThinkValue>(read.values, static_cast<std::size_t>(read.count)), record);
}

}  // namespace rask::mt
