#pragma once
// EngineTest whose assets come from a fresh folder: FileUtils searches only `assets`.
#include "EngineTest.h"
#include "TempDir.h"

namespace engine::testing {

class AssetsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir assets;
};

}  // namespace engine::testing
