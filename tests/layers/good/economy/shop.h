#pragma once
#include "shell/kit.h"
// #include "app/game.h" is left to the scenes.
/* the flight starts through a hook */
