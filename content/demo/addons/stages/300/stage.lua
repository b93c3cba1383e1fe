-- Bonus stage 300: a side story with no map of its own. Its stage clear ends the bonus record scenario (stage end
-- of kind 3), which takes the game back to the intermission with the record's rewards.

function EventCheck_StageStart() return nil end
function EventCheck_MapStart() return nil end
function EventCheck_PPStart() return nil end
function EventCheck_EPStart() return nil end
function EventCheck_CmdJustAfter() return nil end
function EventCheck_BtlBefore() return nil end
function EventCheck_BtlAfter() return nil end
function EventCheck_BomBefore() return nil end
function EventCheck_ActionEnd() return nil end

function EventCheck_StageClear()
  return 10
end

function event_010()
  SC_PROCESS_STAGE_CLEAR(3)
end
