// Stand-in: every notification is noted; nothing runs after it.
#include "unitdev/tag_action_notify.h"

#include <vector>

#include "unitdev/tag_action_notify_standin.h"

namespace {
std::vector<standin::TagActionNote>& Notes() {
    static std::vector<standin::TagActionNote> notes;
    return notes;
}
}  // namespace

void NotifyTagActionResult(rask::mt::TagDun* tag, bool result) { Notes().push_back({tag, result}); }

namespace standin {
std::span<const TagActionNote> TagActionNotes() { return Notes(); }
void ResetTagActionNotes() { Notes().clear(); }
}  // namespace standin
