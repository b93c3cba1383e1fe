// Stand-in: the platoon name entry and the user's custom-music slots are not built. The entry stays up for the frames
// a test sets (1 by default) and is logged; it gives the results a test sets; no custom-music slot names a file
// unless a test says otherwise.
#include "script/presentation_scenes.h"
#include "script/presentation_scenes_standin.h"
#include "script/user_music_slots.h"

#include <deque>
#include <map>

namespace {

standin::PresentationSceneLog g_sceneLog;
int32_t g_sceneFrames = 1;
int32_t g_nameEntryLeft = 0;
std::deque<int32_t> g_platoonNameResults;
std::map<int32_t, std::string> g_userMusicSlots;
std::vector<standin::UserMusicPlay> g_userMusicPlays;

void Log(std::string call) { g_sceneLog.calls.push_back(std::move(call)); }

int32_t CountDown(int32_t& left) { return left > 0 ? left-- : 0; }

}  // namespace

void OpenPlatoonNameEntry() {
    Log("NameEntry");
    g_nameEntryLeft = g_sceneFrames;
}
int32_t PollPlatoonNameEntry() { return CountDown(g_nameEntryLeft) > 0 ? 1 : 2; }
int32_t TakePlatoonName() {
    Log("TakeName");
    if (g_platoonNameResults.empty()) return 0;
    const int32_t result = g_platoonNameResults.front();
    g_platoonNameResults.pop_front();
    return result;
}

const char* GetUserMusicSlotFile(int32_t group) {
    const auto it = g_userMusicSlots.find(group);
    return it == g_userMusicSlots.end() ? nullptr : it->second.c_str();
}
void PlayUserMusicFile(const char* file, int32_t id, int32_t, int32_t) { g_userMusicPlays.push_back({file, id}); }

namespace standin {
const PresentationSceneLog& GetPresentationSceneLog() { return g_sceneLog; }
void SetPresentationSceneFrames(int32_t frames) { g_sceneFrames = frames; }
void SetPlatoonNameResults(std::vector<int32_t> results) {
    g_platoonNameResults.assign(results.begin(), results.end());
}
void SetUserMusicSlotFile(int32_t group, std::string file) {
    if (file.empty()) {
        g_userMusicSlots.erase(group);
    } else {
        g_userMusicSlots[group] = std::move(file);
    }
}
const std::vector<UserMusicPlay>& UserMusicPlays() { return g_userMusicPlays; }
void ResetPresentationScenes() {
    g_sceneLog = {};
    g_sceneFrames = 1;
    g_nameEntryLeft = 0;
    g_platoonNameResults.clear();
    g_userMusicSlots.clear();
    g_userMusicPlays.clear();
}
}  // namespace standin
