// What the stage ends ask of the data model and the AI layer beyond their landed operations: the relations between
// squads and units rebuilt, the player squads' names back to their defaults and the stage's AI data torn down.
#pragma once

// Rebuilds the relations between the squads and their units.
void RebuildTagUnitLists();
// Every player squad's display name back to its default.
void ResetPlayerTagNames();
// Destroys the AI data of the stage.
void DestroyStageAiData();
