#pragma once
// the top of the engine reaches down to its files and its frame
#include "platform/io/files.h"
#include "platform/core/scene.h"
