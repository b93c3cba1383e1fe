-- Stage 004a: the final stage of the demo. When it is cleared the story starts over as a new lap: script function 0
-- advances the lap, points the scenario ids at the start of the story and resets the units for the new lap.

function EventCheck_StageStart() return nil end
function EventCheck_MapStart() return nil end
function EventCheck_PPStart() return nil end
function EventCheck_EPStart() return nil end
function EventCheck_CmdJustAfter() return nil end
function EventCheck_BtlBefore() return nil end
function EventCheck_BtlAfter() return nil end
function EventCheck_BomBefore() return nil end
function EventCheck_ActionEnd() return nil end

-- The stage clear: the lap change (event_010).
function EventCheck_StageClear()
  return 10
end

function event_010()
  SC_CFUNCTION_CALL(0)
end
