// Preloaded under `make soak`: libraries are never unloaded. SDL unloads the X11 and GL
// libraries it opened when it quits; memory those libraries still pointed to would then look
// leaked, and their code could no longer be named in a report. Built without sanitizers.
extern "C" int dlclose(void*) { return 0; }
