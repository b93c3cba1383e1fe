// The sortie preparation that the event scripts' blocking sortie commands run before a stage's battle: the robot
// flow of SC_GO_READY_B (resumed: the game was continued from a save made during the preparation) and the carrier
// flow of SC_GO_MOTHER_B. Each step answers 1 once its flow has finished and everything is torn down, else 0.
#pragma once
#include <cstdint>

#include "script/entry/placement_records.h"

void StartRobotSortie(const SortieSetup& setup, uint8_t resumed);
int32_t StepRobotSortie();
void StartMotherSortie(const SortieSetup& setup);
int32_t StepMotherSortie();
