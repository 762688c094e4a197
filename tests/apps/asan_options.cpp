// Mesa's GL driver, loaded and unloaded at run time, leaks on purpose, and its frames cannot be
// named in a suppression once it is unloaded: leak checks are off in the tests that make GL
// contexts. Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
