// The top singleton of the unit data model.
#pragma once

class GameManager {
public:
    // Created on first use (with its director of units).
    static GameManager& Instance();
};
