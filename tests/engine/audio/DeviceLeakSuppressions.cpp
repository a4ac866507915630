// The sound-device suite runs under the leak checker (the GL suites run without it, see orvik_test).
// SDL and the Mesa libraries it loads keep allocations they never free; only our own leaks should
// fail these tests.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libSDL2\n";
}
