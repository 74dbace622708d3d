#pragma once
// Hit, jump and skill effects of the run, for the scene that owns them all.

#include "run/effects/in_game_ef.h"
#include "run/effects/skill_ef.h"
