/*
 * Keeps a pointer to the current application object and opens URLs through a replaceable function,
 * reporting failure when none is set.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace engine {
namespace {
Application* g_application = nullptr;

Application::UrlOpener& urlOpener() {
    // Created on first use, so an opener can be set even during static initialization.
    static Application::UrlOpener opener;
    return opener;
}
}  // namespace

Application::Application() {
    ENGINE_CHECK(!g_application, "a second application object");
    g_application = this;
}

Application::~Application() {
    // Destroying an older object must not unregister a newer one that has taken its place.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

bool Application::openURL(const std::string& url) {
    const UrlOpener& opener = urlOpener();
    if (!opener) {
        log(LogLevel::Warning, "application", "no way to open %s on this platform", url.c_str());
        return false;
    }
    if (opener(url)) return true;
    log(LogLevel::Warning, "application", "could not open %s", url.c_str());
    return false;
}

void Application::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

}  // namespace engine
