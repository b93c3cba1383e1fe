// The map phase's spirit-command bit tables: which spirit commands exist and which of them act on others.
#pragma once

// Fills the tables for spirit commands 1 to 35, creating the spirit-information singleton first when none exists.
void BuildSpiritCommandMasks();
