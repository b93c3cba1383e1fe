-- Events every stage shares.

-- The game-over sequence: its animation, then the game over itself.
function COMMON_EVENT_GAME_OVER()
  SC_GAME_OVER_ANIME_B()
  SC_PROCESS_GAME_OVER()
end
