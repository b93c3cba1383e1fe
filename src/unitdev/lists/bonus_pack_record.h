// The scratch record of the bonus-scenario-pack question dialogs.
#pragma once
#include "ui/providers/question_records.h"

// The one record, zeroed when first asked for; the dialogs set it up each time they open.
BonusPackQuestion* GetBonusPackRecord();
