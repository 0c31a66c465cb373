#include "JvmTest.h"

#include "services/JavaBridge.h"
#include "services/JniJavaBridge.h"

void JvmTest::SetUp() {
    ServicesTest::SetUp();
    TestJvm::env();
    JavaBridge::setInstance(std::make_unique<JniJavaBridge>());
    java = nullptr;
    TestJvm::callVoid("com/quendor/crosspromotion/CrossPromotionBridge", "clear", "()V");
    TestJvm::callVoid("plinkora/GooglePlayServices", "setPrizeCount", "(I)V", 0);
    // Comes last so that set-up calls stay out of a test's recordings.
    TestJvm::takeCalls();
}
