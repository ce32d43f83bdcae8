#pragma once
#include "dressup/wear.h"
#include "economy/shop.h"
#include "shell/kit.h"
