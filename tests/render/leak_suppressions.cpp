// Third-party libraries that keep allocations until the process exits: the system's D-Bus
// library (used by SDL's video start-up) and Mesa's software GL driver. Not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n";
}

// The exit-time leak scan itself crashes on the threads the GL driver and the sound device leave
// behind in the windowed test; memory errors are still caught, only that scan is off here.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
