-- Events every stage shares.

-- The game-over sequence: its animation, then the game over itself.
function COMMON_EVENT_GAME_OVER()
  SC_GAME_OVER_ANIME_B()
  SC_PROCESS_GAME_OVER()
end

-- A shot-down pilot's last words: map dialogue `scene` with the pilot as its speaker.
function SCCOMMON_DEAD_MESS_B(scene, pilot, flags)
  SC_MESS_DIRECT_B(scene, pilot, flags)
end

-- The intermission's scenario reading: the demo has nothing to read.
function SCCOMMON_DTREAD_SCENARIO()
end

-- The hero's pilot: the protagonist the name entry chose (game flag 67 is set for the male one), who flies under the
-- names the player gave. Every stage names the hero by it. A state without the game's commands (a chunk run on its
-- own) takes the female protagonist's.
HERO = SC_GFLAG_GET ~= nil and SC_GFLAG_GET(67) ~= 0 and "PL_HERO_0" or "PL_HEROINE_0"
