# The linker: lld where it is installed. Every test is an executable of its own; lld links
# the program's libraries and the tests several times faster than the system's default
# linker. KV_LINKER=default keeps the default one.
set(KV_LINKER "lld" CACHE STRING "The linker: lld (when installed) or default")
if(KV_LINKER STREQUAL "lld")
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" KV_HAVE_LLD)
    if(KV_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
