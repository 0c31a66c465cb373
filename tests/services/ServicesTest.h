#pragma once
// Game tests of the platform services: a fresh engine and store, the services' singletons reset,
// and a fresh host back-end for the Java side (`java`), which records every call.
#include "GameTest.h"
#include "services/HostJavaBridge.h"

class ServicesTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HostJavaBridge* java = nullptr;
};
