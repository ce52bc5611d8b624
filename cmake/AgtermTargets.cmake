# Target helpers shared by every folder.
#
# The console's own folders (gps, WorldModelLib, controllers, rendering, app, ...) call
# one another freely, so each is an OBJECT library and one static library `agterm_core`
# gathers them all: cross-folder calls then need no link order. Outside stand-in
# libraries are static libraries of their own that `agterm_core` links.

# Usage requirements every folder of the console shares: Qt, the include folders of
# all folders (headers are included by their plain class name), warnings.
add_library(agterm_deps INTERFACE)
target_link_libraries(agterm_deps INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::DBus Qt5::Concurrent
  Qt5::PrintSupport Threads::Threads)
target_compile_options(agterm_deps INTERFACE -Wall -Wextra)
target_compile_definitions(agterm_deps INTERFACE QT_DEPRECATED_WARNINGS_SINCE=0x050000)

set(AGTERM_PCH_HEADERS <QtCore> <QtGui> <QtWidgets>)

# One precompiled header serves all of the console's folders and one all of the test
# programs: every target includes the same Qt headers with the same flags, and a copy per
# target cost a quarter of a gigabyte of disk and a long compile each. The holders are
# small object libraries of their own, so that no folder waits for another to build.
set(AGTERM_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_library(agterm_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp")
target_link_libraries(agterm_pch PUBLIC agterm_deps platshim)
target_precompile_headers(agterm_pch PRIVATE ${AGTERM_PCH_HEADERS})


# _agterm_tree(<sources var> <include folders var> <pattern>...)
# The files of the calling folder and of its sub-folders that match the patterns, down to
# any sub-folder that builds on its own (one with a CMakeLists.txt of its own), and the
# folders among them that hold headers, the calling folder first.
function(_agterm_tree out_sources out_dirs)
  set(patterns "")
  foreach(pattern IN LISTS ARGN)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${pattern}")
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
  file(GLOB_RECURSE own_builds CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  set(separate "")
  foreach(list_file IN LISTS own_builds)
    get_filename_component(folder "${list_file}" DIRECTORY)
    list(APPEND separate "${folder}/")
  endforeach()
  set(sources "")
  set(dirs "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(file IN LISTS found)
    set(own_build FALSE)
    foreach(folder IN LISTS separate)
      string(FIND "${file}" "${folder}" at)
      if(at EQUAL 0)
        set(own_build TRUE)
        break()
      endif()
    endforeach()
    if(own_build)
      continue()
    endif()
    list(APPEND sources "${file}")
    if(file MATCHES "\\.h$")
      get_filename_component(folder "${file}" DIRECTORY)
      list(APPEND dirs "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out_sources} ${sources} PARENT_SCOPE)
  set(${out_dirs} ${dirs} PARENT_SCOPE)
endfunction()

# agterm_folder(<name> [EXCLUDE <file>...] [LIBS <extra link libraries>...])
# Builds every source of the calling folder and of its subsystems' sub-folders into the
# object library agterm_<name>; each folder with headers goes on the include path.
function(agterm_folder name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS" ${ARGN})
  _agterm_tree(sources include_dirs "*.cpp" "*.h" "*.qrc")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  target_include_directories(agterm_deps INTERFACE ${include_dirs} "${CMAKE_CURRENT_BINARY_DIR}")
  if(NOT sources)
    return()
  endif()
  set(target agterm_${name})
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PUBLIC agterm_deps platshim ${ARG_LIBS})
  target_precompile_headers(${target} REUSE_FROM agterm_pch)
  set_property(GLOBAL APPEND PROPERTY AGTERM_CORE_FOLDERS ${target})
  if(ARG_LIBS)
    set_property(GLOBAL APPEND PROPERTY AGTERM_CORE_LIBS ${ARG_LIBS})
  endif()
endfunction()

# agterm_outside_library(<name> [LIBS ...])
# A stand-in for one of the makers' outside libraries: static library outside_<name>.
function(agterm_outside_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(target outside_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  # The console's folders include the stand-ins' headers as they include their own.
  target_include_directories(agterm_deps INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC
    Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::DBus Threads::Threads
    platshim ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_property(GLOBAL APPEND PROPERTY AGTERM_OUTSIDE_LIBS ${target})
endfunction()

# Called once after every folder is known.
function(agterm_make_core)
  get_property(folders GLOBAL PROPERTY AGTERM_CORE_FOLDERS)
  get_property(libs GLOBAL PROPERTY AGTERM_CORE_LIBS)
  get_property(outside GLOBAL PROPERTY AGTERM_OUTSIDE_LIBS)
  if(folders)
    set(objects "")
    foreach(f IN LISTS folders)
      list(APPEND objects $<TARGET_OBJECTS:${f}>)
    endforeach()
    add_library(agterm_core STATIC ${objects})
    target_link_libraries(agterm_core PUBLIC agterm_deps platshim ${libs} ${outside})
    # The stand-ins and the console's folders may call each other both ways.
    if(outside)
      foreach(o IN LISTS outside)
        target_link_libraries(${o} PUBLIC agterm_deps)
      endforeach()
    endif()
  else()
    add_library(agterm_core INTERFACE)
    target_link_libraries(agterm_core INTERFACE agterm_deps platshim ${outside})
  endif()
endfunction()

# The test programs' shared precompiled header, made with the first of them.
function(_agterm_test_pch)
  if(TARGET agterm_pch_tests)
    return()
  endif()
  add_library(agterm_pch_tests OBJECT "${AGTERM_CMAKE_DIR}/pch_anchor.cpp")
  target_link_libraries(agterm_pch_tests PRIVATE agterm_testsupport)
  target_compile_options(agterm_pch_tests PRIVATE -Wall -Wextra)
  target_precompile_headers(agterm_pch_tests PRIVATE ${AGTERM_PCH_HEADERS} <gtest/gtest.h>)
endfunction()

# agterm_test(<name> [LIBS ...])
# One GoogleTest executable for one source folder: the tests of the calling folder and of
# its sub-folders, whose helpers they include by name.
function(agterm_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  _agterm_tree(sources include_dirs "*.cpp" "*.h")
  set(target test_${name})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${include_dirs})
  target_link_libraries(${target} PRIVATE agterm_testsupport ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  _agterm_test_pch()
  target_precompile_headers(${target} REUSE_FROM agterm_pch_tests)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # The plug-ins the console loads by file name, such as the steering-controller
    # library, are found where the build puts them.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "LD_LIBRARY_PATH=set:${CMAKE_LIBRARY_OUTPUT_DIRECTORY}" TIMEOUT 300)
endfunction()

# agterm_benchmark(<name> [LIBS ...]): Google Benchmark executable of the calling folder
# and its sub-folders, not run by ctest.
function(agterm_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  _agterm_tree(sources include_dirs "*.cpp")
  set(target bench_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
endfunction()

# agterm_fuzzer(<name> SOURCES <file>... [LIBS ...]): libFuzzer executable fuzz_<name>,
# with the address and undefined-behaviour checks. The code it calls is instrumented by
# the build's own flags (-fsanitize=fuzzer-no-link,...), see scripts/run-tests.
function(agterm_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -Wall -Wextra)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
