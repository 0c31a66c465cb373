#include "engine/Application.h"

#include "engine/Log.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}

Application::Application() {
    ENGINE_CHECK(!g_application, "a second application object");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

}  // namespace engine
