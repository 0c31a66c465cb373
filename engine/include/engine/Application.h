#pragma once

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

protected:
    Application();
};

}  // namespace engine
