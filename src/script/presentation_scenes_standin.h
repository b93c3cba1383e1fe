// Control and observation of the user-music stand-in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// The file the user's custom-music slot of a group names (empty: none).
void SetUserMusicSlotFile(int32_t group, std::string file);
struct UserMusicPlay {
    std::string file;
    int32_t id = -1;
};
const std::vector<UserMusicPlay>& UserMusicPlays();
void ResetPresentationScenes();

}  // namespace standin
