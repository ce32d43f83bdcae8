#pragma once
#include "shell/kit.h"
#include "cell.h"
