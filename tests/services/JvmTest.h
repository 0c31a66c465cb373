#pragma once
// Game tests whose Java side is the real JNI back-end on the test VM: each test starts with the
// stand-ins' recordings and prepared answers cleared, and ends back on the host back-end.
#include <string>
#include <vector>

#include "GameTest.h"
#include "TestJvm.h"

class JvmTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> takeCalls() { return TestJvm::takeCalls(); }
};
