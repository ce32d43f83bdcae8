#pragma once
#include "shell/ui/pill.h"
#include "shell/pieces/frame.h"
#include "platform/engine.h"
