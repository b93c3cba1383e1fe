/*
 * Passes the script's request on to the unit change request rules.
 */
#include "rules/script_rules/join_unlock_switch.h"

#include "rules/roster/unit_change_requests.h"

void SuppressNextJoinUnlock() { SetJoinUnlockSuppressed(true); }
