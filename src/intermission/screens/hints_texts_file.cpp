// The hint titles' file; see hints_texts_file.h.
#include "intermission/screens/hints_texts_file.h"

#include "base/memory.h"
#include "data/hints/hint_texts.h"
#include "draw2d/language_files.h"
#include "app/files/stage_data_path.h"

void LoadHintTexts() {
    ApplyHintTexts({});
    StageDataPath entry{};
    if (!BuildStageDataPath(kStageDataHintTexts, &entry)) return;
    entry.path[sizeof entry.path - 1] = '\0';
    uint32_t size = 0;
    uint8_t* block = LoadArchiveEntryCopy(entry.path, entry.entryIndex, &size);
    if (block == nullptr) return;
    ApplyHintTexts({block, size});  // the titles are copied out of the entry
    AlignedFree(block);
}
