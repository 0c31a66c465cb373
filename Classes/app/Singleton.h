#pragma once
// The game keeps its process-wide objects the engine's way (engine/Singleton.h): a class's
// getInstance() hands its maker to Singleton<T>::get, and its resetInstance() calls reset().
#include "engine/Singleton.h"

using engine::Singleton;
