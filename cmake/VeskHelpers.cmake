# Build conventions shared by every folder.
#
# Sources are picked up by folder: in a library's tree every *.cpp that is not
# a test (*_test.cpp), a benchmark (*_bench.cpp) or a fuzz target
# (*_fuzz.cpp) belongs to the library, and
# each folder that holds tests gets one GoogleTest program named after the
# folder (core/frame/io -> core_frame_io_test). Adding a unit or a test needs
# no CMake edit; re-run the configure step (the globs re-check on build).

set(VESK_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

# vesk_library_sources(OUT ROOT [EXCLUDE file ...]): the library sources below ROOT.
function(vesk_library_sources out root)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${root}/*.cpp)
  list(FILTER all EXCLUDE REGEX "(_test|_bench|_fuzz)\\.cpp$")
  list(FILTER all EXCLUDE REGEX "/testdata/")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM all ${root}/${ex})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# vesk_folder_tests(ROOT LIBS lib ...): one test program per folder below ROOT
# (ROOT included) that holds *_test.cpp files.
function(vesk_folder_tests root)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${root}/*_test.cpp)
  set(dirs "")
  foreach(t IN LISTS tests)
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*_test.cpp)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" name ${rel})
    vesk_add_test(${name}_test ${srcs} LIBS ${ARG_LIBS})
  endforeach()
endfunction()

# vesk_add_test(NAME src ... [LIBS lib ...]): one GoogleTest program, run by
# CTest as one test from the build folder. Tests find their fixtures through
# VESK_SOURCE_DIR and generated data through VESK_BIN_DIR; each runs with its
# own registry folder below the build folder.
function(vesk_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  # Without the tests (BUILD_TESTING off) the program is only declared, so
  # that the folders may still set its properties; nothing builds it.
  if(NOT BUILD_TESTING)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    return()
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VESK_BIN_DIR="${VESK_BIN_DIR}"
    VESK_DATA_BUILD_DIR="${CMAKE_BINARY_DIR}/data"
    VESK_DICTIONARY_IMPORTED=${VESK_DICTIONARY_IMPORTED})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${VESK_TEST_DIR})
  # A test that forgets to point the registry at its own folder still never
  # touches the user's real store.
  # Each program also gets a temporary folder of its own, so that programs
  # running side by side (and other build trees' runs) never share files or
  # local servers (COM's runtime folder is in it too). It
  # is short, named by a hash of the build folder: a local server's socket
  # made below it must fit a socket address (108 bytes).
  string(MD5 tree_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING ${tree_hash} 0 8 tree_hash)
  set(test_tmp /tmp/vesk-${tree_hash}/${name})
  file(MAKE_DIRECTORY ${test_tmp})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT
    "VESK_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry/${name};TMPDIR=${test_tmp};VESK_COM_RUNTIME=${test_tmp}/com")
  if(TARGET vesk_data)
    add_dependencies(${name} vesk_data)
  endif()
endfunction()

# vesk_folder_benchmarks(ROOT LIBS lib ...): each *_bench.cpp below ROOT is a
# Google Benchmark program, built only with VESK_BENCHMARKS=ON.
function(vesk_folder_benchmarks root)
  if(NOT VESK_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${root}/*_bench.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(n ${b} NAME_WE)
    add_executable(${n} ${b})
    target_link_libraries(${n} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${n} PRIVATE
      VESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      VESK_BIN_DIR="${VESK_BIN_DIR}")
    set_target_properties(${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
    if(TARGET vesk_data)
      add_dependencies(${n} vesk_data)
    endif()
  endforeach()
endfunction()

# vesk_folder_fuzzers(ROOT LIBS lib ...): each *_fuzz.cpp below ROOT is a
# libFuzzer program named after its file, built only with VESK_FUZZ=ON into
# the build folder's fuzz/ and gathered by the target vesk_fuzzers. Its seed
# corpus and dictionary live in testdata/fuzz/NAME/ and testdata/fuzz/NAME.dict
# beside it.
function(vesk_folder_fuzzers root)
  if(NOT VESK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${root}/*_fuzz.cpp)
  foreach(f IN LISTS fuzzers)
    get_filename_component(n ${f} NAME_WE)
    add_executable(${n} ${f})
    target_link_libraries(${n} PRIVATE ${ARG_LIBS})
    target_link_options(${n} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${n} PRIVATE
      VESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      VESK_BIN_DIR="${VESK_BIN_DIR}")
    set_target_properties(${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(TARGET vesk_data)
      add_dependencies(${n} vesk_data)
    endif()
    set_property(GLOBAL APPEND PROPERTY VESK_FUZZ_TARGETS ${n})
  endforeach()
endfunction()
