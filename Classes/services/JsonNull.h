/*
 * Stands for a JSON null as an object without fields.
 */
#pragma once
// JSON null.
#include "engine/Ref.h"

class JsonNull : public engine::Ref {
public:
    static JsonNull* create();
    bool init() { return true; }
};
