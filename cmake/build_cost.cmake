# What a build costs. The tests are some 130 executables; with static libraries each of
# them copied every library it links, with its debugging information, and the links were a
# large part of the build. The figures of each option are in bench/README.md.

# The project's libraries are shared: a test links its own objects and refers to the
# libraries, which are linked once. The build tree's executables find them through their
# RUNPATH (CMake sets it), so ctest and scripts/run start them as they are.
option(BUILD_SHARED_LIBS "Build the project's libraries as shared libraries" ON)

# Debugging information in .dwo files beside the objects: the linker does not read or copy
# it. The debugger finds them through the object's name, so it shows the source lines
# of a test or the program built in this folder.
option(KV_SPLIT_DWARF "Keep the debugging information out of the links (-gsplit-dwarf)" OFF)
if(KV_SPLIT_DWARF)
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

# Less debugging information: line tables only (-g1), enough for the debugger's source
# lines and backtraces, not for variables.
option(KV_LINE_TABLES_ONLY "Debugging information of line tables only (-g1)" OFF)
if(KV_LINE_TABLES_ONLY)
    add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()
