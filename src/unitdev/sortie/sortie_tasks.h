// The sortie tasks of the two chains, made by the flow in chain order over its context.
#pragma once
#include <cstdint>
#include <memory>

#include "unitdev/sortie/sortie_flow.h"

inline constexpr int32_t kRobotChainLength = 7;
inline constexpr int32_t kMotherChainLength = 4;

std::unique_ptr<QSortieTask> MakeRobotSortieTask(int32_t index, SortieContext& context);
std::unique_ptr<QSortieTask> MakeMotherSortieTask(int32_t index, SortieContext& context);
