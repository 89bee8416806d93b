// Nothing of its own: the target built from this file compiles the precompiled headers that
// the window tests of one folder reuse (cmake/precompiled_headers.cmake).
