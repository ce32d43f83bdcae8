#pragma once
#include "app/game.h"
