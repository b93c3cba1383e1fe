// Stand-in: the skill-program stock is a count per program number 0..63 (others ignored) that nothing else reads;
// no program has a name.
#include "script/gifts/skill_program_stock.h"
#include "script/gifts/skill_program_stock_standin.h"

#include <array>

namespace {

constexpr int32_t kStockPrograms = 64;
std::array<int32_t, kStockPrograms> g_stock{};

bool IsStockProgram(int32_t program) { return program >= 0 && program < kStockPrograms; }

}  // namespace

void AddSkillProgram(int32_t program, int32_t amount, int32_t) {
    if (IsStockProgram(program)) g_stock[static_cast<std::size_t>(program)] += amount;
}

const char* GetSkillProgramName(int32_t) { return "ーーーー"; }

int32_t standin::GetSkillProgramStock(int32_t program) {
    return IsStockProgram(program) ? g_stock[static_cast<std::size_t>(program)] : 0;
}

void standin::ResetSkillProgramStock() { g_stock.fill(0); }
