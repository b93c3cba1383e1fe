// Stand-in of the message layer's render-state bracket: the calls are noted; no 2D library state is kept.
#include "dialogue/message_adapters.h"
#include "dialogue/persons/person_services_standin.h"

void SaveMessageRenderState() { standin::NotePersonDrawCall(standin::PersonDrawCall::kSaveRenderState); }
void RestoreMessageRenderState() { standin::NotePersonDrawCall(standin::PersonDrawCall::kRestoreRenderState); }
