// Stand-in: the AI never runs, so its flag word is only held (nothing sets a bit).
#include "ai/ai_flag_word.h"

namespace {
uint32_t g_aiFlagWord = 0;
}

uint32_t& GetAiFlagWord() { return g_aiFlagWord; }

bool IsAiDestinationDecided() { return (g_aiFlagWord & 0x4u) != 0; }
