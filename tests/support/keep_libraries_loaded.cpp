// In sanitizer builds the test programs never unload a shared library. The GL driver frees
// some of its own allocations only by unmapping itself when the last context goes (SDL
// unloads EGL, EGL unloads the driver); LeakSanitizer, which looks for leaks as the process
// ends, would then find those blocks unreachable and report them with stacks it can no
// longer name. With the driver kept in memory until exit they stay reachable through its
// globals, and whatever the driver really leaks shows under its own name, which
// tests/support/lsan.supp lists.
#if defined(__SANITIZE_ADDRESS__)

extern "C" int dlclose(void*) {
  return 0;
}

#endif
