#pragma once
#include "../shell/kit.h"
#include "./wear.h"
