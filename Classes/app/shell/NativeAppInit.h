#pragma once

// The start-up hook that the platform glue calls by name once, when it first sets up the display,
// before the application runs. The application handle is not used.
extern "C" void NativeAppInit(void* androidApplication);
