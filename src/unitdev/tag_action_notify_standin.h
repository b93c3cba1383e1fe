// Test controls of the after-action notification stand-in.
#pragma once
#include <span>

namespace rask::mt {
class TagDun;
}

namespace standin {
struct TagActionNote {
    rask::mt::TagDun* tag;
    bool result;
};
std::span<const TagActionNote> TagActionNotes();
void ResetTagActionNotes();
}  // namespace standin
