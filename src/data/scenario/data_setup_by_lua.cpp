#include "data/scenario/data_setup_by_lua.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include "base/exe_paths.h"
#include "data/director/startup_values.h"
#include "data/lua/lua_misc.h"
#include "data/scenario/scenario_executor.h"
#include "platform/os/log_sink.h"
#include "app/files/stage_package.h"

namespace vela::mt {

namespace {

constexpr int32_t kScriptSetMark = 26;
constexpr std::size_t kReservedKeywordRoom = 32;
constexpr int32_t kTrimKeep = 20;

// The kinds that count as message commands.
constexpr int32_t kMessageCommandKinds[27] = {0, 1, 2,  3,  4,  0,  1,  0,  1,  5,  6,  7,  8, 9,
                                              5, 6, 5,  6,  10, 11, 12, 13, 14, 10, 11, 10, 11};

bool IsMessageCommandKind(int64_t kind) {
    return std::find(std::begin(kMessageCommandKinds), std::end(kMessageCommandKinds), kind) !=
           std::end(kMessageCommandKinds);
}

}  // namespace

// One Run's commands and keyword ids. The Lua values that its records point into (the value tables and the texts
// made from numbers) are kept in one table referenced from the registry, so a collection cannot free them.
struct ScriptSetEntry {
    int32_t mark = kScriptSetMark;
    int32_t setNumber = -1;
    std::vector<ScriptCommandRecord> commands;  // the compact array; empty until the calls succeed
    std::vector<std::pair<int32_t, ScriptCommandRecord>> collected;
    std::deque<KeywordSpan> spans;  // records point at spans: their addresses never move
    std::vector<int32_t> keywordIds;
    int anchorRef = LUA_NOREF;
};

struct DataSetupByLuaCsFile::Impl {
    std::unique_ptr<LuaMisc> misc;
    lua_State* state = nullptr;
    std::list<ScriptSetEntry> sets;  // oldest first

    ~Impl() { DestroySetsBefore(sets.end()); }

    void DestroySetsBefore(std::list<ScriptSetEntry>::iterator end) {
        for (auto it = sets.begin(); it != end;) {
            if (state != nullptr && it->anchorRef >= 0) luaL_unref(state, LUA_REGISTRYINDEX, it->anchorRef);
            it = sets.erase(it);
        }
    }

    ScriptSetEntry* Newest() { return sets.empty() ? nullptr : &sets.back(); }

    // Keeps the value on top of the stack alive while `set` lives; the stack is left as it was.
    void Anchor(ScriptSetEntry& set) {
        if (set.anchorRef < 0) {
            lua_newtable(state);
            set.anchorRef = luaL_ref(state, LUA_REGISTRYINDEX);
        }
        lua_rawgeti(state, LUA_REGISTRYINDEX, set.anchorRef);
        lua_pushvalue(state, -2);
        lua_rawseti(state, -2, static_cast<int>(lua_rawlen(state, -2)) + 1);
        lua_pop(state, 1);
    }
};

namespace {

int32_t SetMessageCommands(const ScriptSetEntry& set) {
    return set.commands.empty() ? 0 : CountMessageCommands(set.commands.data());
}

DataSetupByLuaCsFile* g_dataSetupByLua = nullptr;
DataSetupByLuaCsFile::Impl* g_dataSetupByLuaImpl = nullptr;

// The set the natives fill: the newest set of the singleton, when they run in its state.
ScriptSetEntry* NewestSetOf(lua_State* state) {
    if (g_dataSetupByLuaImpl == nullptr || g_dataSetupByLuaImpl->state != state) return nullptr;
    return g_dataSetupByLuaImpl->Newest();
}

void PrintCallFailure(lua_State* state, const char* function) {
    const char* error = lua_tolstring(state, -1, nullptr);
    plat::os::LogOut("\"%s\"() 関数呼び出し失敗\n", function);
    plat::os::LogOut("error : %s\n", error != nullptr ? error : "");
}

// Calls the global function with the `arguments` values below it already pushed after it; false (and the two lines
// printed) when the call fails.
bool CallGlobal(lua_State* state, const char* function, int arguments, int results) {
    lua_getglobal(state, function);
    if (arguments > 0) lua_insert(state, -(arguments + 1));
    if (LuaMisc::Call(state, arguments, results) == LUA_OK) return true;
    PrintCallFailure(state, function);
    return false;
}

// A whole-text number (decimal, or hexadecimal with "0x"); false when the text is anything else.
bool ParseWholeNumber(const char* text, int64_t& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 0);
    if (end == text || *end != '\0') return false;
    value = parsed;
    return true;
}

// Readers 1 and 6: an int32; a string reads as strtoul with base 0.
int32_t ReadInt32Value(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TSTRING) {
        return static_cast<int32_t>(std::strtoul(lua_tolstring(state, index, nullptr), nullptr, 0));
    }
    return static_cast<int32_t>(lua_tointegerx(state, index, nullptr));
}

// Readers 2 to 4: a number, or the text itself when a string does not read whole as one.
ScriptCommandValue ReadNumberOrText(lua_State* state, int index, bool& isText) {
    ScriptCommandValue value{0};
    isText = false;
    if (lua_type(state, index) == LUA_TSTRING) {
        const char* text = lua_tolstring(state, index, nullptr);
        int64_t number = 0;
        if (ParseWholeNumber(text, number)) {
            value.number = number;
        } else {
            value.text = text;
            isText = true;
        }
        return value;
    }
    value.number = static_cast<int64_t>(lua_tointegerx(state, index, nullptr));
    return value;
}

// "get_one_event_data"(number, values): one command record for the newest set.
int GetOneEventData(lua_State* state) {
    ScriptSetEntry* set = NewestSetOf(state);
    const int top = lua_gettop(state);
    if (set == nullptr || lua_type(state, 2) != LUA_TTABLE) return 0;
    const int32_t commandNumber = static_cast<int32_t>(lua_tonumberx(state, 1, nullptr));
    // The value table holds the strings the record points into.
    lua_pushvalue(state, 2);
    g_dataSetupByLuaImpl->Anchor(*set);
    lua_pop(state, 1);

    ScriptCommandRecord record;
    lua_pushnil(state);
    for (int reader = 1; reader <= 8 && lua_next(state, 2) != 0; ++reader) {
        switch (reader) {
            case 1: record.kind = ReadInt32Value(state, -1); break;
            case 2:
            case 3:
            case 4: {
                bool isText = false;
                ScriptCommandValue* values[] = {&record.value2, &record.value3, &record.value4};
                *values[reader - 2] = ReadNumberOrText(state, -1, isText);
                if (isText) record.textValues |= 1u << (reader - 2);
                break;
            }
            case 5:
                if (lua_type(state, -1) == LUA_TNUMBER) {
                    // The text made from a number lives only on the stack: keep it with the set.
                    lua_tolstring(state, -1, nullptr);
                    g_dataSetupByLuaImpl->Anchor(*set);
                }
                record.text = lua_tolstring(state, -1, nullptr);
                break;
            case 6: record.value6 = ReadInt32Value(state, -1); break;
            case 7: record.keywords = lua_type(state, -1) == LUA_TTABLE ? ReadKeywordSpan(state) : nullptr; break;
            case 8: record.table = lua_topointer(state, -1); break;
        }
        lua_pop(state, 1);
    }
    // The set may have been replaced by a call of the chunk's functions; take the newest one again.
    if (ScriptSetEntry* newest = NewestSetOf(state); newest != nullptr) {
        newest->collected.emplace_back(commandNumber, record);
    }
    lua_settop(state, top);
    return 0;
}

// "add_keyword_id"(id).
int AddKeywordId(lua_State* state) {
    if (ScriptSetEntry* set = NewestSetOf(state); set != nullptr) {
        set->keywordIds.push_back(static_cast<int32_t>(lua_tonumberx(state, 1, nullptr)));
    }
    return 0;
}

}  // namespace

const char* CommandValueText(const ScriptCommandRecord& record, int n) {
    if (n < 2 || n > 4 || (record.textValues & (1u << (n - 2))) == 0) return nullptr;
    const ScriptCommandValue values[] = {record.value2, record.value3, record.value4};
    return values[n - 2].text;
}

int32_t CommandValueInt(const ScriptCommandRecord& record, int n) {
    if (n < 2 || n > 4 || (record.textValues & (1u << (n - 2))) != 0) return 0;
    const ScriptCommandValue values[] = {record.value2, record.value3, record.value4};
    return static_cast<int32_t>(values[n - 2].number);
}

int32_t CountMessageCommands(const ScriptCommandRecord* commands) {
    if (commands == nullptr) return 0;
    int32_t count = 0;
    for (const ScriptCommandRecord* c = commands; c->kind != kScriptCommandEnd; ++c) {
        if (IsMessageCommandKind(c->kind)) ++count;
    }
    return count;
}

const KeywordSpan* ReadKeywordSpan(lua_State* state) {
    ScriptSetEntry* set = NewestSetOf(state);
    if (set == nullptr) return nullptr;
    const int top = lua_gettop(state);
    lua_pushvalue(state, -1);
    if (!CallGlobal(state, "get_kwid_info", 1, 2)) lua_pushnil(state);
    const std::size_t first = set->keywordIds.size();
    const lua_Number wanted = lua_tonumberx(state, -2, nullptr);
    lua_pushvalue(state, -1);
    if (!CallGlobal(state, "get_each_kwid", 1, 0)) lua_pop(state, 1);
    // The count from Lua may name ids that were never added: the span holds only those that were.
    const std::size_t added = set->keywordIds.size() - first;
    int32_t count = 0;
    if (wanted > 0) count = static_cast<int32_t>(std::min<lua_Number>(wanted, static_cast<lua_Number>(added)));
    set->spans.push_back({static_cast<int32_t>(first), count});
    lua_settop(state, top);
    return &set->spans.back();
}

int32_t LoadLuaFileInto(lua_State* state, const char* path) {
    const int32_t status = LuaMisc::RunFile(state, RedirectPath(path));
    // Only a failed load is reported; a script that loaded and then failed counts as loaded.
    return status == LUA_ERRRUN || status == LUA_ERRERR ? LUA_OK : status;
}

DataSetupByLuaCsFile::DataSetupByLuaCsFile() : impl_(std::make_unique<Impl>()) {
    impl_->misc = std::make_unique<LuaMisc>();
    impl_->state = impl_->misc->NewState();
}

DataSetupByLuaCsFile::~DataSetupByLuaCsFile() {
    if (g_dataSetupByLuaImpl == impl_.get()) g_dataSetupByLuaImpl = nullptr;
    // The sets release their Lua references before the LuaMisc closes the state.
    impl_->DestroySetsBefore(impl_->sets.end());
}

DataSetupByLuaCsFile* DataSetupByLuaCsFile::Instance() {
    if (g_dataSetupByLua == nullptr) {
        g_dataSetupByLua = new DataSetupByLuaCsFile();
        g_dataSetupByLuaImpl = g_dataSetupByLua->impl_.get();
    }
    return g_dataSetupByLua;
}

void DataSetupByLuaCsFile::DestroyInstance() {
    delete g_dataSetupByLua;
    g_dataSetupByLua = nullptr;
    g_dataSetupByLuaImpl = nullptr;
}

lua_State* DataSetupByLuaCsFile::GetLuaState() const { return impl_->state; }
int32_t DataSetupByLuaCsFile::GetSetCount() const { return static_cast<int32_t>(impl_->sets.size()); }

bool DataSetupByLuaCsFile::LoadChunk(const char* packageId, const char* chunkName) {
    if (packageId == nullptr || chunkName == nullptr || impl_->state == nullptr) return false;
    return LoadStageChunk(packageId, chunkName, impl_->state);
}

bool DataSetupByLuaCsFile::Run(const char*, int32_t setNumber, int32_t mode) {
    lua_State* state = impl_->state;
    if (state == nullptr) return false;
    const int32_t before = CountMessageCommands();
    impl_->sets.emplace_back();
    ScriptSetEntry& set = impl_->sets.back();
    set.spans.clear();
    set.keywordIds.reserve(kReservedKeywordRoom);

    lua_pushcclosure(state, GetOneEventData, 0);
    lua_setglobal(state, "get_one_event_data");
    lua_pushcclosure(state, AddKeywordId, 0);
    lua_setglobal(state, "add_keyword_id");

    const int top = lua_gettop(state);
    const auto finish = [state, top](bool result) {
        lua_settop(state, top);
        return result;
    };
    if (!CallGlobal(state, "GetScenarioDataFromLuaFile", 0, 1)) return finish(false);
    if (lua_topointer(state, -1) == nullptr) return finish(false);
    if (LoadLuaFileInto(state, kLuaUtilityScriptPath) != LUA_OK) return finish(false);
    lua_pushvalue(state, -1);
    lua_pushinteger(state, setNumber);
    if (!CallGlobal(state, "found_matched_scenario_data", 2, 1)) return finish(false);
    if (lua_topointer(state, -1) == nullptr) return finish(false);
    lua_pushvalue(state, -1);
    if (!CallGlobal(state, "get_event_data", 1, 1)) return finish(false);

    set.setNumber = setNumber;
    set.commands.clear();
    set.commands.reserve(set.collected.size() + 1);
    for (const auto& [number, record] : set.collected) set.commands.push_back(record);
    // The engines and the counts walk to the end command: a list without one gets it here.
    const bool ended = std::any_of(set.commands.begin(), set.commands.end(),
                                   [](const ScriptCommandRecord& c) { return c.kind == kScriptCommandEnd; });
    if (!ended) set.commands.push_back(ScriptCommandRecord{.kind = kScriptCommandEnd});
    set.collected.clear();
    set.collected.shrink_to_fit();

    if (mode != 1 && before > kTrimKeep && before - SetMessageCommands(set) > kTrimKeep) Trim(kTrimKeep);
    return finish(true);
}

const ScriptCommandRecord* DataSetupByLuaCsFile::GetCommands() const {
    if (impl_->sets.empty() || impl_->sets.back().commands.empty()) return nullptr;
    return impl_->sets.back().commands.data();
}

int32_t DataSetupByLuaCsFile::CountMessageCommands() const {
    int32_t total = 0;
    for (const ScriptSetEntry& set : impl_->sets) total += SetMessageCommands(set);
    return total;
}

bool DataSetupByLuaCsFile::Trim(int32_t n) {
    if (n < 0) return false;
    if (n == 0) {
        impl_->DestroySetsBefore(impl_->sets.end());
        return true;
    }
    if (n >= CountMessageCommands()) return false;
    int32_t sum = 0;
    for (auto it = impl_->sets.end(); it != impl_->sets.begin();) {
        --it;
        sum += SetMessageCommands(*it);
        if (sum >= n) {
            impl_->DestroySetsBefore(it);
            return true;
        }
    }
    return true;
}

std::span<const int32_t> DataSetupByLuaCsFile::GetKeywordIds(const KeywordSpan* span) const {
    if (span == nullptr) return {};
    for (const ScriptSetEntry& set : impl_->sets) {
        for (const KeywordSpan& s : set.spans) {
            if (&s != span) continue;
            const auto first = static_cast<std::size_t>(s.first);
            return std::span<const int32_t>(set.keywordIds).subspan(first, static_cast<std::size_t>(s.count));
        }
    }
    return {};
}

const ScriptCommandRecord* LoadScenarioEventData(int32_t setNumber, const ScriptCommandRecord* defaultCommands,
                                                 int32_t mode) {
    const char* package = rask::mt::ScenarioExecutor::Instance()->GetScriptName();
    if (package == nullptr) return defaultCommands;
    DataSetupByLuaCsFile* setup = DataSetupByLuaCsFile::Instance();
    if (!setup->Run(package, setNumber, mode)) return defaultCommands;
    const ScriptCommandRecord* commands = setup->GetCommands();
    return commands != nullptr ? commands : defaultCommands;
}

const ScriptCommandRecord* LoadDialogueEventSource(int32_t setNumber, const ScriptCommandRecord* defaultCommands) {
    return LoadScenarioEventData(setNumber, defaultCommands, 2);
}

const ScriptCommandRecord* LoadDemoEventSource(int32_t setNumber, const ScriptCommandRecord* defaultCommands) {
    return LoadScenarioEventData(setNumber, defaultCommands, 1);
}

}  // namespace vela::mt
