// The source of the targets that hold the tests' precompiled headers (tests/CMakeLists.txt):
// they compile the headers and this empty file only.
