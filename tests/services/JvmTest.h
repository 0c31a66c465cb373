#pragma once
// Services tests whose Java side is the real JNI back-end on the test VM (`java` is then null):
// each test starts with the stand-ins' recordings and prepared answers cleared.
#include <string>
#include <vector>

#include "ServicesTest.h"
#include "TestJvm.h"

class JvmTest : public ServicesTest {
protected:
    void SetUp() override;

    std::vector<std::string> takeCalls() { return TestJvm::takeCalls(); }
};
