// Starting scenarios from the main sequence (states 43 to 53), and the retry screen shown when a scenario's stage
// script cannot be loaded: Ok tries again, Cancel goes back to the title.
#pragma once
#include <string_view>

// "_now_" the current scenario name, "_next_" the next one, any other name itself.
std::string_view ResolveScenarioName(const char* name);
// The same answer, with "_now_" and "_next_" matched as whole prefixes ("_now_" also names the current scenario when
// more follows); the one form a script command uses.
std::string_view ResolveScenarioNameToBuffer(const char* name);

// First scenario (43): "001a" when game flag 67 is set, else "002a".
void StartFirstScenario();
// Scenario "600" (47).
void StartScenario600();
// Next scenario (49); a scenario of kind 5 instead asks for the next playthrough (soft-reset reason 4).
void StartNextScenario();
// The current scenario again (52).
void StartSameScenario();
// Poll of states 44, 48, 50 and 53: 1 when the scenario has loaded, 0 while it loads or the retry screen shows.
int PollScenarioStart(int mainState);

// The retry screen's lines, the system's own Japanese in every language (each language's glyph atlas holds their
// characters): the stage line is kRetryStagePrefix followed by the scenario name in full-width characters
// (ToFullWidth), then kRetryScreenLines in order.
inline constexpr const char* kRetryStagePrefix = "ステージ";
inline constexpr const char* kRetryScreenLines[] = {"未実装のステージです", "○：読み込みをリトライ",
                                                    "×：タイトルに戻る　　"};

bool IsRetryScreenShowing();
void ClearScenarioRetry();
// Whether game flag 536 was set when the next playthrough was asked for.
bool WasFlag536SetBeforeReset();
