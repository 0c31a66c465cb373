#pragma once
#include <functional>
#include <string>

namespace engine {

// The game's application object; the platform calls its hooks on the main thread.
// The one instance registers itself at construction.
class Application {
public:
    static Application* getInstance();
    virtual ~Application();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Opens a web page in the platform's browser, through the opener the platform installed; false
    // (logged) when it has none or the opener fails. No application object is needed.
    static bool openURL(const std::string& url);
    using UrlOpener = std::function<bool(const std::string& url)>;
    // An empty opener removes the one installed.
    static void setUrlOpener(UrlOpener opener);

protected:
    Application();
};

}  // namespace engine
