// Whether the current scenario's points were already obtained (the tactical situation says so).
#pragma once

bool IsScenarioPointsObtained();
