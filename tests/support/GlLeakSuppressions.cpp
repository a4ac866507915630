// Shared by the suites that open a GL context (render, look, play pictures, the sound device).
// The GL driver (Mesa's software renderer and the LLVM it compiles shaders with) keeps allocations
// it never frees; under the leak checker only our own leaks should fail the render tests.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libSDL2\n";
}
