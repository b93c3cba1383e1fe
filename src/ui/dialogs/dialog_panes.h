// What the general dialogs, the OK button and the common list windows draw into their layouts: pane tables of
// callbacks indexed by the sub-part's callback index (entry 0 is always empty). A pane draws only into an image
// sub-part; the DrawParam's user pointer is the window's content.
#pragma once
#include "draw2d/skin/skin.h"

extern const SkinCallback kBattleResultPaneTable[4];
extern const SkinCallback kPartsTakenPaneTable[3];
extern const SkinCallback kLevelUpPaneTable[2];
extern const SkinCallback kReportPaneTable[6];
extern const SkinCallback kClearReportPaneTable[6];
extern const SkinCallback kQuestionPaneTable[6];
extern const SkinCallback kTextEntryPaneTable[6];
extern const SkinCallback kAceBonusPaneTable[2];
extern const SkinCallback kGreatAcePaneTable[2];
extern const SkinCallback kPointsGainedPaneTable[2];
extern const SkinCallback kSkillProgramPaneTable[2];
extern const SkinCallback kClearBonusPartsPaneTable[2];
extern const SkinCallback kClearBonusRobotsPaneTable[2];
extern const SkinCallback kClearBonusRewardPartsPaneTable[2];
extern const SkinCallback kTacSituationPaneTable[3];
extern const SkinCallback kOperationEndPaneTable[2];
extern const SkinCallback kOkButtonPaneTable[7];
extern const SkinCallback kOneLineSelectPaneTable[3];
extern const SkinCallback kTargetUnitPaneTable[5];
extern const SkinCallback kRobotChoicePaneTable[3];
extern const SkinCallback kPilotRingPaneTable[3];
// The list windows' cursor pane (callback 1 of their layouts): the cursor image, one row pitch a row.
void ListCursorPane(SkinRecord subPart, DrawParam* param);
extern const SkinCallback kSortieQuestionAPaneTable[3];
extern const SkinCallback kSortieQuestionBPaneTable[3];

// The text drawn where a text entry has no content.
inline constexpr const char* kMissingTextMark = "#error#";
