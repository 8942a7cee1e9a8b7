// Third-party libraries that keep allocations until the process exits: the system's D-Bus
// library (used by SDL's video start-up) and Mesa's software GL driver. Not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n";
}
