// Test controls of the persuasion-list stand-in.
#pragma once
#include <vector>

namespace rask::mt {
class TagDun;
}

namespace standin {
// The squads a squad may persuade (none unless set).
void SetPersuasionList(const rask::mt::TagDun* tag, std::vector<rask::mt::TagDun*> targets);
void ResetPersuasionLists();
}  // namespace standin
