#pragma once
// The list helper moved to the engine so every folder can use it.
#include "platform/core/RefList.h"
