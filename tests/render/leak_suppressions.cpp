// The exit-time leak scan itself crashes on the threads the GL driver and the sound device leave
// behind in the windowed test; memory errors are still caught, only that scan is off here.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
