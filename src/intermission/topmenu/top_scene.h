// The intermission top scene between scenarios.
#pragma once

// The intermission's preparation step of the bonus-scenario check.
void PrepareIntermissionForBonus();
// Prepares the top scene for the next scenario; 0 when it was already prepared.
int PrepareTopScene(const char* nextScenarioName);
bool IsTopSceneReady();
// One frame of the top scene; the scene sets the next main-sequence state itself.
void RunTopScene();
// Plays a BGM for the intermission.
int PlayImBgm(int bgmId, int position);
