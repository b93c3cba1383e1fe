-- Stage 100: the entry scripts of the transition rules. The rule's entry number arrives as the one argument; each
-- number changes the roster as its rule's route needs (the demo has no such units, so each only records it).
ENTRY_BY_NUMBER_LAST = -1

function SCCOMMON_PLAYER_ENTRY_BY_NUMBER(number)
  ENTRY_BY_NUMBER_LAST = number
end
