// String helpers of the windows that assemble texts. Every one takes the destination's size and cuts the text to
// fit, always leaving it terminated.
#pragma once
#include <cstddef>

// Appends src to the terminated dst within `size` bytes; nothing when either is null or size is 0.
void StrAppendSafe(char* dst, const char* src, std::size_t size);
// Copies src (empties dst for a null src) within `size` bytes; nothing for a null dst or size 0.
void StrCopyOrClear(char* dst, const char* src, std::size_t size);
// Zero-fills dst and copies at most size - 1 bytes of src (none for a null src); nothing for a null dst or size 0.
void StrCopyBounded(char* dst, const char* src, std::size_t size);
