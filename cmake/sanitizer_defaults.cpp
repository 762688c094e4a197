// Sanitizer defaults built into every sanitized executable of the project: the game, its tests and
// its fuzz targets. Stop at the first report of either sanitizer, and check leaks.
//
// Mesa's GL driver keeps some allocations until the process ends, on purpose. Once unloaded, its
// frames cannot be named by a suppression, so sanitized builds keep every library they load
// (dlclose does nothing) and the driver's leaks are suppressed by module: a leak of our own code,
// with no driver frame in its stack, is still reported.
#include <cstddef>

extern "C" {

int dlclose(void*) {
    return 0;
}

const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libgbm.so\n"
           "leak:libdrm.so\n";
}
}
