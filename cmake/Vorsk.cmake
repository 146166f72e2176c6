# Shared build settings and the helpers every folder's CMakeLists.txt uses.

add_library(vorsk_options INTERFACE)
target_compile_options(vorsk_options INTERFACE
  -Wall -Wextra
  # The simulation must give identical results on every run and machine.
  -ffp-contract=off -fno-fast-math)
target_include_directories(vorsk_options INTERFACE ${PROJECT_SOURCE_DIR})

if(VORSK_SANITIZE)
  target_compile_options(vorsk_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vorsk_options INTERFACE -fsanitize=address,undefined)
  # The engine's replacement allocation operators step aside so that the
  # sanitizer's allocator sees every allocation.
  target_compile_definitions(vorsk_options INTERFACE VORSK_SANITIZE=1)
endif()

if(VORSK_FUZZ)
  target_compile_options(vorsk_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(vorsk_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(vorsk_options INTERFACE VORSK_SANITIZE=1 VORSK_FUZZ=1)
endif()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)

# vorsk_library(DEPS <targets...>)
# Makes the static library of the calling folder from every .cpp in it.
# The library is named after the folder's path: engine/core -> vorsk_engine_core.
function(vorsk_library)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _name "vorsk_${_rel}")
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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

# vorsk_test(DEPS <targets...>)
# Makes one GoogleTest program of every .cpp in the calling folder under
# tests/ and registers its cases with ctest.
function(vorsk_test)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _name "test_${_rel}")
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${_name} ${_sources})
  target_link_libraries(${_name} PRIVATE vorsk_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${_name} PRIVATE
    VORSK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VORSK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${_name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 300)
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
endfunction()
