# What a build costs. Measured from a fresh clone (bench/README.md, "The build"), nearly all
# of the processor time of the Debug build is the compiler reading Qt's headers and writing
# debugging information, some 400 times; linking with lld is a few percent. So a library's
# files are compiled in batches, the Debug build writes line tables only, and the
# libraries are shared.

# Unity build: each library compiles its files in batches of 16, one compiler run per batch,
# so Qt's headers are read once per batch instead of once per file (a library's files
# compile in about a quarter of the time). Files of one batch share one translation unit:
# two file-local names alike in one library (an anonymous namespace's constant or
# function) collide, and the compiler says so. Such a file is compiled alone below, or its
# name made distinct. The tests stay one file a compiler run (tests/CMakeLists.txt).
option(KV_UNITY_BUILD "Compile the libraries' files in batches (unity build)" ON)
set(CMAKE_UNITY_BUILD ${KV_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)

# The files whose file-local names are also used by another file of their library; each is
# compiled alone. kv_unity_alone() is called once every target is defined.
function(kv_unity_alone)
    set(alone
        platform/widgets/input_box.cpp                      # answerer (message_box.cpp)
        admin/u_mapping_user_unit.cpp                       # UnitsSql, addRow, listBox
        accounting/u_buku_besar.cpp                         # OpeningSql, isAsciiLetterOrDigit
        accounting/u_ref_jenis_jrnal.cpp                    # LinesSql (u_detail_jurnal.cpp)
        accounting/u_edit_akun.cpp                          # RootCode (u_sys_akun.cpp)
        accounting/u_piutang.cpp                            # CustomerSql (u_jurnalhp.cpp)
        accounting/u_laba_rugi.cpp                          # levelAt (u_neraca.cpp)
        ticketing/u_edit_supplier.cpp                       # the field sizes (u_edit_customer.cpp)
        ticketing/u_topup_saldo_maskapai.cpp                # NewLookupEdit (u_new_issued.cpp)
    )
    foreach(file IN LISTS alone)
        get_filename_component(folder ${file} DIRECTORY)
        # A library's sources belong to the folder that defines it (platform/ for kv_platform).
        string(REGEX REPLACE "^platform/(grid|login|widgets)$" "platform" folder ${folder})
        set_source_files_properties(${PROJECT_SOURCE_DIR}/${file}
            DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# Debugging information of the Debug build: line tables only (-g1). The debugger shows the
# source line of every frame and steps through the source; it does not show local
# variables. A file at -g1 compiles in about four fifths of the time at -g, and the
# objects and tests are far smaller. KV_FULL_DEBUG_INFO=ON gives the full information
# (-g) back, for a session in the debugger. The run command's build (RelWithDebInfo)
# keeps its own.
option(KV_FULL_DEBUG_INFO "Full debugging information (-g) in the Debug build" OFF)
if(NOT KV_FULL_DEBUG_INFO)
    add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()

# GCC collects its garbage less often: it may grow to 512 MB before it first looks
# (instead of 128 MB). A file of this program then compiles in about a tenth less time, and
# a compiler run takes some 100 MB more memory at most.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=ggc-min-heapsize=524288)
endif()

# The project's libraries are shared: each test links its own objects and refers to the
# libraries, which are linked once, instead of copying every library into each of some
# 130 tests. The build tree's executables find them through their RUNPATH (set by CMake),
# so ctest and scripts/run start them as they are.
option(BUILD_SHARED_LIBS "Build the project's libraries as shared libraries" ON)
