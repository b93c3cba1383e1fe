// The status screen's weapon page: the unit's weapons as a paged table (7 rows on a single page, else 6 a page,
// ordered by power), the detail of the row under the cursor, and the help overlay that explains the special effects
// found among the weapons. The rows themselves live in the screen's state (status_screen.h).
#pragma once
#include <cstdint>

// The help record of the overlay rebuilt from every row, then the text of the help cursor's cell.
void BuildWeaponHelp();
// Column 0: the first key of the skill key set of the record; column 1: the help key of the cursor's row.
void UpdateWeaponHelpText();
// Paging through the rows and the row cursor; 0 when nothing acted, else the paging result (1 within the page, -1
// or -2 when a step passed the last or the first page, which switches the mode).
int32_t HandleWeaponPageInput();
