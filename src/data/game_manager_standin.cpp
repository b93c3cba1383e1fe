// Stand-in: the game manager exists but holds no units.
#include "data/game_manager.h"

GameManager& GameManager::Instance() {
    static GameManager manager;
    return manager;
}
