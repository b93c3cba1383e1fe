// Control and observation of the presentation-scene and user-music stand-ins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PresentationSceneLog {
    std::vector<std::string> calls;  // "NameEntry", "TakeName", ...
};
const PresentationSceneLog& GetPresentationSceneLog();
// Frames the name entry stays up: its polls before 2.
void SetPresentationSceneFrames(int32_t frames);
// The results TakePlatoonName gives, in order (then 0).
void SetPlatoonNameResults(std::vector<int32_t> results);
// The file the user's custom-music slot of a group names (empty: none).
void SetUserMusicSlotFile(int32_t group, std::string file);
struct UserMusicPlay {
    std::string file;
    int32_t id = -1;
};
const std::vector<UserMusicPlay>& UserMusicPlays();
void ResetPresentationScenes();

}  // namespace standin
