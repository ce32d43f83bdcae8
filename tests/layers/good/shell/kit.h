#pragma once
#include "data/store.h"
#include "platform/engine.h"
