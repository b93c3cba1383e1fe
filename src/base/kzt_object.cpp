#include "base/kzt_object.h"

namespace {

// Starts at 0 with the program and is never reset; it wraps rather than overflows.
uint32_t g_objectSerialCounter = 0;

}  // namespace

KZT_Object::KZT_Object() : serialId(static_cast<int32_t>(g_objectSerialCounter++)) {}

KZT_Object::~KZT_Object() { serialId = 0; }
