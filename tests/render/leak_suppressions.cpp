// The system's D-Bus library, which SDL's video start-up uses, keeps a buffer until exit; that
// is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
