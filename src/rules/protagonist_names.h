// The protagonist pilots' names, bound to the name records stored in the progress record.
#pragma once

// Points the protagonist pilots' name texts at the two stored name records and activates the selected one.
void ApplyProtagonistNames();
