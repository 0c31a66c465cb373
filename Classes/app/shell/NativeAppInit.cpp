#include "app/shell/NativeAppInit.h"

#include "app/shell/GameApplication.h"
#include "engine/Log.h"

extern "C" void NativeAppInit(void*) {
    engine::log(engine::LogLevel::Debug, "main", "NativeAppInit");
    // Lives for the whole process, as the platform expects of its application object.
    static GameApplication* application = new GameApplication();
    (void)application;
}
