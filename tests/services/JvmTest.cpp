#include "JvmTest.h"

#include "services/JavaBridge.h"
#include "services/JniJavaBridge.h"

void JvmTest::SetUp() {
    GameTest::SetUp();
    TestJvm::env();
    JavaBridge::setInstance(std::make_unique<JniJavaBridge>());
    TestJvm::callVoid("com/quendor/crosspromotion/CrossPromotionBridge", "clear", "()V");
    TestJvm::takeCalls();
}

void JvmTest::TearDown() {
    JavaBridge::resetInstance();
    GameTest::TearDown();
}
