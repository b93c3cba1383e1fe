// The top singleton of the unit data model: it creates the director of units (which loads the master data and
// builds the pools) and the other data-model singletons in a fixed order, and tears them all down in a fixed order,
// so that the next Instance rebuilds everything under the current language.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
class DirectorOfCoordinator;
struct ChangeRecord;
using UnitRequest = ChangeRecord;
}  // namespace vela::mt

class CoordinatorListMng;

class GameManager {
public:
    // Created on first use (with its director of units).
    static GameManager& Instance();
    // Whether an instance exists (never creates one).
    static bool Exists();

    virtual ~GameManager();

    vela::mt::DirectorOfCoordinator* GetDirector() const { return director_; }
    // The units on the map (rebuilt first when the unit lists were marked dirty).
    CoordinatorListMng& GetUnitListOnMap();
    // A unit made from the request's robot and pilot ids (no output, duplicates refused); false without director.
    bool AddUnit(const vela::mt::UnitRequest& request);
    bool PurgeEmptyUnits();

private:
    GameManager() = default;
    vela::mt::DirectorOfCoordinator* director_ = nullptr;
};

// Deletes the instance and every data-model singleton in the teardown order; nothing without an instance.
void DestroyGameManager();

// One named step of the build or the teardown (tests check the order).
struct GameManagerStep {
    const char* name;
    void (*run)();
};
std::span<const GameManagerStep> GetGameManagerBuildSteps();
std::span<const GameManagerStep> GetGameManagerTeardownSteps();
// Tests: called with each step's name before it runs; null for none.
void SetGameManagerStepObserver(void (*observer)(const char* name));

// The encyclopedia's language type of the current language (1, 2, 3, 5, 6 for 0..4); another language prints an
// error, leaves 10 and answers false.
bool GetEncyclopediaLanguageType(int32_t& out);
