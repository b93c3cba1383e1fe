// The two progress records set fresh for a test and given back afterwards: a member of a fixture, so every test
// starts from a new game's zeroed records whatever ran before it.
#pragma once
#include "app/progress/game_progress.h"

namespace testsupport {

class FreshProgressRecords {
public:
    FreshProgressRecords() : game_(GetGameProgress()), system_(GetSystemProgress()) {
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
    }
    ~FreshProgressRecords() {
        GetGameProgress() = game_;
        GetSystemProgress() = system_;
    }
    FreshProgressRecords(const FreshProgressRecords&) = delete;
    FreshProgressRecords& operator=(const FreshProgressRecords&) = delete;

private:
    GameProgress game_;
    SystemProgress system_;
};

}  // namespace testsupport
