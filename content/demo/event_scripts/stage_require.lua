-- Shared definitions of the stage scripts, run into every stage's Lua state before the stage's own chunks.
STAGE_REQUIRE_VERSION = "100"

-- Waits the given number of seconds (sixty frames each).
function WaitSeconds(seconds)
  SC_WAIT_B(seconds * 60)
end
