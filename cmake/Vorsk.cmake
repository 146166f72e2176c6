# Shared build settings and the helpers every folder's CMakeLists.txt uses.

add_library(vorsk_options INTERFACE)
target_compile_options(vorsk_options INTERFACE
  -Wall -Wextra
  # The simulation must give identical results on every run and machine.
  -ffp-contract=off -fno-fast-math)
target_include_directories(vorsk_options INTERFACE ${PROJECT_SOURCE_DIR})
if(VORSK_WERROR)
  target_compile_options(vorsk_options INTERFACE -Werror)
endif()
# GCC 12 at -O3 sees an overlapping copy inside std::string's operator+ of a
# literal and a temporary string, which cannot happen (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vorsk_options INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()

# lld links the program and the many test programs several times faster than
# the system's default linker; it is used wherever the compiler can drive it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VORSK_HAVE_LLD)
if(VORSK_HAVE_LLD)
  # The compiler's start-up and cold code goes to sections of their own
  # (what runs before main on a few pages together), as the system's linker
  # does by default.
  target_link_options(vorsk_options INTERFACE -fuse-ld=lld -Wl,-z,keep-text-section-prefix)
endif()

# The default build keeps all its debug information, but in .dwo files beside
# the objects: the compiler writes a third less and the linker copies none of
# it into the many test programs. The sanitizer and fuzz builds keep line
# tables only (the Makefile's -g1), which their reports need and which their
# symbolizer reads; it reads no .dwo files.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  target_compile_options(vorsk_options INTERFACE -gsplit-dwarf)
endif()

# Undefined behaviour stops the program at its first report, so that a test
# or a fuzz run fails on it. GCC leaves a float cast out of range out of
# "undefined"; it is asked for by name.
if(VORSK_SANITIZE)
  target_compile_options(vorsk_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(vorsk_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  # The engine's replacement allocation operators step aside so that the
  # sanitizer's allocator sees every allocation.
  target_compile_definitions(vorsk_options INTERFACE VORSK_SANITIZE=1)
endif()

if(VORSK_FUZZ)
  target_compile_options(vorsk_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(vorsk_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(vorsk_options INTERFACE VORSK_SANITIZE=1 VORSK_FUZZ=1)
endif()

# Every library is found here, so that a missing one stops the configure step
# with its name instead of failing at link time.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TinyXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(Nettle REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(JsonCpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(Epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(Vorbis REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(VorbisEnc REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# The window tests close windows through Xlib; the tests run on GoogleTest,
# the shader tests check with glslangValidator, the benchmarks run on Google
# Benchmark.
if(VORSK_TESTS AND NOT VORSK_FUZZ)
  find_package(X11 REQUIRED)
  find_package(GTest REQUIRED)
  find_program(VORSK_GLSLANG glslangValidator REQUIRED)
endif()
if(VORSK_BENCH AND NOT VORSK_SANITIZE AND NOT VORSK_FUZZ)
  find_package(benchmark REQUIRED)
endif()

# vorsk_library([FOLDERS <folders...>] DEPS <targets...>)
# Makes the static library of the calling folder from every .cpp in it and in
# the FOLDERS named (paths from the top of the tree, folders of one floor that
# have no CMakeLists.txt of their own).
# The library is named after the folder's path: engine/core -> vorsk_engine_core.
function(vorsk_library)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _name "vorsk_${_rel}")
  set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_folder ${ARG_FOLDERS})
    list(APPEND _globs ${PROJECT_SOURCE_DIR}/${_folder}/*.cpp)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_globs})
  if(_sources)
    add_library(${_name} STATIC ${_sources})
    target_link_libraries(${_name} PUBLIC vorsk_options ${ARG_DEPS})
  else()
    # A folder of headers only (or not started yet) is an interface library.
    add_library(${_name} INTERFACE)
    target_link_libraries(${_name} INTERFACE vorsk_options ${ARG_DEPS})
  endif()
  set(VORSK_LIBRARY ${_name} PARENT_SCOPE)
endfunction()

# vorsk_test_label(<out-var>)
# The ctest label of the calling folder under tests/: the source area it
# tests, so that `ctest -L core` runs the tests of engine/core and its
# sub-folders. tests/<layer>/<area>/... gives <area>; a folder right under
# tests/ gives its own name, and the script tests (tests/scripts) "script".
function(vorsk_test_label out)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" _parts "${_rel}")
  list(LENGTH _parts _count)
  if(_count GREATER 1)
    list(GET _parts 1 _label)
  else()
    list(GET _parts 0 _label)
  endif()
  if(_label STREQUAL "scripts")
    set(_label script)
  endif()
  # Labels are lower case, so that a folder named "Shaders" is "shaders".
  string(TOLOWER "${_label}" _label)
  set(${out} ${_label} PARENT_SCOPE)
endfunction()

# vorsk_label_tests()
# Gives every test the calling folder adds with add_test its folder's label,
# once the folder's CMakeLists.txt has been read to its end. A folder adds
# labels of its own with set_property(TEST ... APPEND PROPERTY LABELS ...).
function(vorsk_label_tests)
  get_property(_scheduled DIRECTORY PROPERTY VORSK_LABELS_SCHEDULED)
  if(NOT _scheduled)
    set_property(DIRECTORY PROPERTY VORSK_LABELS_SCHEDULED TRUE)
    cmake_language(DEFER CALL vorsk_apply_folder_label)
  endif()
endfunction()

function(vorsk_apply_folder_label)
  vorsk_test_label(_label)
  vorsk_label_tests()
  get_property(_tests DIRECTORY PROPERTY TESTS)
  if(_tests)
    set_property(TEST ${_tests} APPEND PROPERTY LABELS ${_label})
  endif()
  # The test's own settings come after these, so that they win.
  foreach(_test ${_tests})
    get_property(_environment TEST ${_test} PROPERTY ENVIRONMENT)
    set_property(TEST ${_test} PROPERTY ENVIRONMENT ${VORSK_TEST_ENVIRONMENT} ${_environment})
  endforeach()
endfunction()

# Every test sees a scratch home of the build folder: what the program writes
# to the user's data, cache and configuration folders lands there, never in
# the home of the user who runs the tests. Mesa's shader cache is off, so
# that a window test draws the same way whichever tests ran before it: with
# shaders that earlier tests left in the cache, the software renderer has
# been seen to corrupt its heap while drawing the viewer's units scene.
set(VORSK_TEST_HOME ${PROJECT_BINARY_DIR}/test-home)
set(VORSK_TEST_ENVIRONMENT
  XDG_DATA_HOME=${VORSK_TEST_HOME}/data XDG_CACHE_HOME=${VORSK_TEST_HOME}/cache
  XDG_CONFIG_HOME=${VORSK_TEST_HOME}/config MESA_SHADER_CACHE_DISABLE=true)

# vorsk_test(DEPS <targets...> [LABELS <extra labels...>] [HARDENING <cases...>])
# Makes one GoogleTest program of every .cpp in the calling folder under
# tests/ and registers its cases with ctest, labelled with the folder's label
# and any extra labels given. The cases of a program labelled "screenshot"
# run under xvfb-run. The cases named after HARDENING (Suite.Case) also carry
# the label "hardening": the tests of faults outside input could cause, so
# that `ctest -L hardening` runs them all. A test a folder adds with add_test
# joins them with set_property(TEST ... APPEND PROPERTY LABELS hardening).
function(vorsk_test)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;HARDENING" ${ARGN})
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _name "test_${_rel}")
  vorsk_test_label(_label)
  vorsk_label_tests()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${_name} ${_sources})
  target_link_libraries(${_name} PRIVATE vorsk_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A test program's own code needs no more than line tables in a debugger:
  # less debug information to write and link.
  target_compile_options(${_name} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  target_compile_definitions(${_name} PRIVATE
    VORSK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VORSK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_properties TIMEOUT 300)
  if("screenshot" IN_LIST ARG_LABELS)
    # Screenshot tests draw through OpenGL on a virtual X server with a
    # screen written out (24 bits, which OpenGL needs), one at a time so
    # that their servers never race for a display number.
    find_program(VORSK_XVFB_RUN xvfb-run)
    if(VORSK_XVFB_RUN)
      set_property(TARGET ${_name} PROPERTY CROSSCOMPILING_EMULATOR
                   ${VORSK_XVFB_RUN} -a -s "-screen 0 1280x1024x24")
    endif()
    list(APPEND _properties RESOURCE_LOCK xvfb)
  endif()
  # Listing a program's cases can take long on a loaded machine (under
  # xvfb-run it starts an X server first); past the timeout the whole run
  # stops with an error.
  gtest_discover_tests(${_name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${_properties})
  # The cases are found when ctest starts, so their labels are set by a file
  # ctest reads after the one that lists them.
  set(_labels ${_label} ${ARG_LABELS})
  set(_label_file ${CMAKE_CURRENT_BINARY_DIR}/${_name}_labels.cmake)
  file(WRITE ${_label_file}
    "if(${_name}_TESTS)\n"
    "  set_tests_properties(\${${_name}_TESTS} PROPERTIES LABELS \"${_labels}\"\n"
    "    ENVIRONMENT \"${VORSK_TEST_ENVIRONMENT}\")\n")
  if(ARG_HARDENING)
    file(APPEND ${_label_file}
      "  set_tests_properties(${ARG_HARDENING} PROPERTIES LABELS \"${_labels};hardening\")\n")
  endif()
  file(APPEND ${_label_file} "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_label_file})
endfunction()

# vorsk_declared_deps(<file> <out-var>)
# Benchmark and fuzz programs are single files whose first line names the
# libraries they link:   // deps: vorsk_engine_core vorsk_engine_files
function(vorsk_declared_deps file out)
  file(STRINGS ${file} _first LIMIT_COUNT 1)
  string(REGEX REPLACE "^// deps:[ ]*" "" _deps "${_first}")
  separate_arguments(_deps)
  set(${out} ${_deps} PARENT_SCOPE)
endfunction()

# vorsk_fuzzer(NAME <name> SOURCES <files...> DEPS <targets...>)
function(vorsk_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE vorsk_options ${ARG_DEPS})
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  # A target that plays a match reads the game's own scripts from the sources.
  target_compile_definitions(${ARG_NAME} PRIVATE VORSK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
