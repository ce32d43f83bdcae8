#pragma once
#include "platform/engine.h"
#include "data/record.h"
