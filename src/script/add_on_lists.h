// The additional-content lists of the event layer.
#pragma once

// Start-up: sets the add-on folder and extension, mounts the add-on index and rebuilds the lists.
void InitAddOnLists();
// Marks the additional-content state for reloading.
void ResetAddOnState();

// The add-on content key of a stage's package: "<stage id>@<language code>", zero-filled, at most 15 characters.
void MakeStagePackageKey(const char* stageId, char (&out)[16]);
