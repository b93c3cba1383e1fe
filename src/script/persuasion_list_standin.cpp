// Stand-in: no event script sets up persuasions; a squad may persuade only the squads a test names.
#include "script/persuasion_list.h"
#include "script/persuasion_list_standin.h"

#include <map>
#include <utility>

namespace {
std::map<const rask::mt::TagDun*, std::vector<rask::mt::TagDun*>> g_persuasionLists;
}  // namespace

int32_t GetPersuasionList(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out) {
    const auto found = g_persuasionLists.find(tag);
    if (found == g_persuasionLists.end()) return 0;
    size_t count = 0;
    for (rask::mt::TagDun* target : found->second) {
        if (count >= out.size()) break;
        out[count++] = target;
    }
    return static_cast<int32_t>(count);
}

namespace standin {
void SetPersuasionList(const rask::mt::TagDun* tag, std::vector<rask::mt::TagDun*> targets) {
    g_persuasionLists[tag] = std::move(targets);
}
void ResetPersuasionLists() { g_persuasionLists.clear(); }
}  // namespace standin
