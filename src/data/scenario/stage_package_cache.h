// The cache of opened stage packages, keyed by stage id ("_now_" and "_next_" resolved). The stage-package layer
// owns the 32 slots; this fills them.
#pragma once
#include "app/files/stage_package.h"

// The record of the stage id: the cached one, else a new record started with OpenStagePackage (its failure byte set
// when that fails) in the first empty slot, or, when every slot is filled, in the first slot whose package is not
// the current scenario's (that record is freed). Null for a null id.
StagePackageRecord* GetStagePackage(StagePackageRecord** cache, const char* id);
