// Unit and tag keys resolved against lists: the selectors of event scripts (script/selectors/unit_selectors.h).
#pragma once
#include "script/selectors/unit_selectors.h"
