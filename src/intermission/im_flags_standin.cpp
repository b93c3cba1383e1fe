// Stand-in: the intermission flags are a plain bit set of 1024 flags; the scene text table holds only the keys a
// test enters, so callers show their fallbacks.
#include "intermission/im_flags.h"
#include "intermission/im_flags_standin.h"

#include <bitset>
#include <cstring>
#include <map>
#include <string>

namespace {
constexpr int32_t kStandInImFlagCount = 1024;
std::bitset<kStandInImFlagCount> g_imFlags;

struct StandInText {
    std::string text;
    TextTableRecord record;
};
// A map keeps its nodes in place, so pointers handed out by Find outlive later insertions of other
// keys; they end with ResetImFlags or when their own key is set again.
std::map<std::string, StandInText> g_texts;
}  // namespace

bool IsImFlagSet(int32_t n) { return n >= 0 && n < kStandInImFlagCount && g_imFlags.test(static_cast<size_t>(n)); }

void SetImFlag(int32_t n) {
    if (n >= 0 && n < kStandInImFlagCount) g_imFlags.set(static_cast<size_t>(n));
}

const TextTableRecord* TextTable::Find(const char* key, char* out) {
    const auto found = key != nullptr ? g_texts.find(key) : g_texts.end();
    if (found == g_texts.end()) return nullptr;
    // The buffer must hold the whole text and its terminator; a null buffer skips the copy.
    if (out != nullptr) std::strcpy(out, found->second.text.c_str());
    // The text pointer is set only here, once the string has its final place in the map: moving a
    // short string would change its address.
    found->second.record = {found->second.text.c_str(), found->second.record.value};
    return &found->second.record;
}
const char* TextTable::GetLine(const char* key, int32_t line, char* out) {
    const auto found = key != nullptr ? g_texts.find(key) : g_texts.end();
    // An entry is a single line, so 0 is its only valid index.
    if (found == g_texts.end() || line != 0) return nullptr;
    if (out != nullptr) std::strcpy(out, found->second.text.c_str());
    return out;
}

namespace standin {
void ResetImFlags() {
    g_imFlags.reset();
    g_texts.clear();
}

void SetTextTableEntry(const char* key, const char* text, int32_t value) {
    g_texts[key] = StandInText{text, TextTableRecord{nullptr, value}};
}
}  // namespace standin
