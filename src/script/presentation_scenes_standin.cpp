// Stand-in: the user's custom-music slots are not built. No custom-music slot names a file unless a test says
// otherwise; the files played are recorded.
#include "script/presentation_scenes_standin.h"
#include "script/user_music_slots.h"

#include <map>

namespace {

std::map<int32_t, std::string> g_userMusicSlots;
std::vector<standin::UserMusicPlay> g_userMusicPlays;

}  // namespace

const char* GetUserMusicSlotFile(int32_t group) {
    const auto it = g_userMusicSlots.find(group);
    return it == g_userMusicSlots.end() ? nullptr : it->second.c_str();
}
void PlayUserMusicFile(const char* file, int32_t id, int32_t, int32_t) { g_userMusicPlays.push_back({file, id}); }

namespace standin {
void SetUserMusicSlotFile(int32_t group, std::string file) {
    if (file.empty()) {
        g_userMusicSlots.erase(group);
    } else {
        g_userMusicSlots[group] = std::move(file);
    }
}
const std::vector<UserMusicPlay>& UserMusicPlays() { return g_userMusicPlays; }
void ResetPresentationScenes() {
    g_userMusicSlots.clear();
    g_userMusicPlays.clear();
}
}  // namespace standin
