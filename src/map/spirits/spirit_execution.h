// Spirit commands from confirmation to effect: the map target selection of commands aimed at other units (two
// target definitions and their callbacks), the execution of a cast (the map tag animations previewed on every
// target, then the tag-animation wait or, for commands on all allies or all enemies, one map effect), and the end
// callbacks that commit the casts exactly once and hand control back.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "map/plates/tag_animations.h"
#include "ui/providers/select_map_target.h"

class KZT_UITask;
struct TagAnimationWaitParams;
struct UnitCommandRecord;

// The single-target definition (type 8, "KZFK_MapG_Seisin") and the area definition (type 9,
// "KZFK_MapG_Seisin_others").
const MapTargetDefinition& SpiritSingleTargetDefinition();
const MapTargetDefinition& SpiritAreaTargetDefinition();

// The selection callbacks.
int SpiritTarget_OnConfirm(KZT_UIT_SelectMapTarget* task, void* parameters, int32_t x, int32_t y, int32_t check);
int SpiritArea_OnConfirm(KZT_UIT_SelectMapTarget* task, void* parameters, int32_t x, int32_t y, int32_t check);
int SpiritTarget_OnCancel(KZT_UIT_SelectMapTarget* task, void* parameters, int32_t x, int32_t y, int32_t check);
int SpiritTarget_OnToggle(KZT_UIT_SelectMapTarget* task, void* parameters, int32_t x, int32_t y, int32_t check);
// Special2: the spirit target list (task kind 25) over the selection's candidate squads; built with that list
// (unitdev/lists/map_target_list_actions.cpp).
int SpiritTarget_OnOpenList(KZT_UIT_SelectMapTarget* task, void* parameters, int32_t x, int32_t y, int32_t check);
// Yes of the mark-clear dialog over the selection.
int OnTargetSelectClearConfirmed(KZT_UITask* dialog);

// Executes cast 0, or every mark with cast -1, from the task (the spirit window, the selection or the others
// confirmation). False when there is nothing to animate or its task cannot open: the state bits set on the way are
// cleared, cue 6 plays and nothing is committed.
bool ExecuteSpiritCast(KZT_UITask* task, int32_t cast);
// Cast 0 on the first units of the listed squads.
bool ExecuteSpiritOnTags(KZT_UITask* task, TagListMng& squads);
// The squad animations of the marks, or of the command on the target units in group mode 2; false when nothing is
// to be animated.
bool BuildSpiritAnimations(TagAnimationWaitParams& parameters, const CoordinatorListMng& targets,
                           vela::mt::Coordinator* caster, int32_t code);
// One record per marked command of the squad's crew, crew order first, each previewed on the squad.
void BuildMarkedAnimations(rask::mt::TagDun* squad, TagMapAnimation& animation);
// Previews the command on the target into the record; whether the record shows gauges. With a shown HP (write-back)
// the gauge starts there and the shown HP becomes the gauge's end.
bool PreviewSpiritOnTarget(OneTagAnimation& record, rask::mt::TagDun* casterSquad, vela::mt::Coordinator* caster,
                           int32_t code, PilotObject* pilot, rask::mt::TagDun* targetSquad,
                           vela::mt::Coordinator* targetUnit, int32_t* shownHp);
// The end callbacks of the tag-animation wait and of the map effect; both 3 (back to the focus window).
int OnSpiritAnimationsDone(KZT_UITask* task, void* argument);
int OnSpiritMapEffectDone(KZT_UITask* task);
// Whether a code's animation shows HP and EN gauges: the codes whose result is an amount, but 33.
bool IsSpiritGaugeCode(int32_t code);
