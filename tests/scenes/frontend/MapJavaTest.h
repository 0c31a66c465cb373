/*
 * Installs a recording Java side on top of the frontend fixture, so a map test can switch the
 * connection and the login state by scripting Java's answers.
 */
#pragma once
// The map's tests against a scripted Java side: the network and the social login.
#include "FrontendTest.h"
#include "services/HostJavaBridge.h"
#include "services/JavaBridge.h"
#include "services/RazuzezEvuder.h"

class MapJavaTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        RazuzezEvuder::resetInstance();
        java = HostJavaBridge::install();
    }
    void TearDown() override {
        FrontendTest::TearDown();
        // Runs after the base TearDown, so the services are reset once the scenes are gone.
        RazuzezEvuder::resetInstance();
        JavaBridge::resetInstance();
    }
    void online(bool on) { java->answer("plinkora/JubravaActivity", "HasInternetConnection", on); }
    void loggedIn(bool on) { java->answer("plinkora/Facebook", "IsLoggedIn", on); }
    HostJavaBridge* java = nullptr;
};
