#pragma once
// States of the body and of the copies that share its record shape (ObjPlayer's PLAYER_STATE).

#include <cstdint>

enum class RunBodyState : int32_t { ALIVE = 0, DEAD = 1, SHADOW = 2, SACRIFICE = 3 };
