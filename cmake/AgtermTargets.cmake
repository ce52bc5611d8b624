# Target helpers shared by every folder.
#
# The console's own folders (gps, WorldModelLib, controllers, rendering, app, ...) are
# layers in what they include (AGTERM_LAYERS below), but a lower folder's declarations
# may be defined higher, so each is an OBJECT library and one static library
# `agterm_core` gathers them all: cross-folder calls then need no link order. Outside
# stand-in libraries are static libraries of their own that `agterm_core` links.

# Usage requirements every folder of the console shares: Qt, warnings.
add_library(agterm_flags INTERFACE)
target_link_libraries(agterm_flags INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::DBus Qt5::Concurrent
  Qt5::PrintSupport Threads::Threads)
target_compile_options(agterm_flags INTERFACE -Wall -Wextra)
target_compile_definitions(agterm_flags INTERFACE QT_DEPRECATED_WARNINGS_SINCE=0x050000)
# The same with the include folders of all folders (headers are included by their plain
# class name): what the test programs, the fuzzers and the plug-ins build with.
add_library(agterm_deps INTERFACE)
target_link_libraries(agterm_deps INTERFACE agterm_flags)

# The folders are layers, lowest first (folders joined by "+" share a layer). A folder
# sees the headers of its own layer and of the lower ones; a stand-in under src/outside
# sees only src/outside and src/common. So an include that reaches up fails to build: a
# lower folder reaches a higher one through an interface of its own that the higher one
# implements and hands down at start. The test LayerLinks holds the same order for the
# calls in the objects.
set(AGTERM_LAYERS common+outside gps WorldModelLib rendering services isobus devices controllers menus
  UI+setup plugins app)

# The folder (layer member) of the calling CMakeLists.txt: the first folder below
# src/Guidance, or below src for the shared code, the stand-ins and the plug-ins.
function(_agterm_layer_folder out)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "^Guidance/" "" relative "${relative}")
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# agterm_layer_include_directories(<dir>...): include folders of the calling folder's
# headers (its own, generated ones, an outside library's that it alone wraps): on the
# path of the folder itself, of every higher one, and of what sees everything.
function(agterm_layer_include_directories)
  _agterm_layer_folder(folder)
  target_include_directories(agterm_deps INTERFACE ${ARGN})
  set_property(GLOBAL APPEND PROPERTY AGTERM_LAYER_DIRS_${folder} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY AGTERM_LAYER_FOLDERS ${folder})
endfunction()

# The include folders a folder of the given layer sees, in the order all folders'
# headers have on the path of what sees everything.
function(_agterm_layer_includes folder out)
  get_target_property(all agterm_deps INTERFACE_INCLUDE_DIRECTORIES)
  set(visible "")
  set(found FALSE)
  foreach(layer IN LISTS AGTERM_LAYERS)
    string(REPLACE "+" ";" members "${layer}")
    list(APPEND visible ${members})
    if(folder IN_LIST members)
      set(found TRUE)
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "The folder ${folder} has no place in AGTERM_LAYERS")
  endif()
  if(folder STREQUAL "outside")
    set(visible common outside)
  endif()
  get_property(registered GLOBAL PROPERTY AGTERM_LAYER_FOLDERS)
  set(hidden "")
  foreach(other IN LISTS registered)
    if(NOT other IN_LIST visible)
      get_property(dirs GLOBAL PROPERTY AGTERM_LAYER_DIRS_${other})
      list(APPEND hidden ${dirs})
    endif()
  endforeach()
  set(seen "")
  foreach(dir IN LISTS all)
    if(NOT dir IN_LIST hidden)
      list(APPEND seen "${dir}")
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(AGTERM_PCH_HEADERS <QtCore> <QtGui> <QtWidgets>)

# The console's folders, the stand-ins and the test programs compile a few neighbouring
# sources as one: most of a file's compile time goes to the headers it includes, and a
# batch parses them once (half the compile time of the clang tree, which has no
# precompiled headers). Small batches keep a change to one file from recompiling much
# more. The batch files include their sources by a path relative to the build folder,
# unlike CMake's own unity builds, so that another clone compiles the same text and hits
# the compiler cache. So the sources of one target must not share a file-local name (a
# helper, a constant, a row enumeration), nor leave a macro or a using-directive behind:
# which files share a batch changes whenever a file is added.
option(AGTERM_UNITY_BUILD "Compile the console's sources in small batches" ON)
# A tree with the tests on batches as the test command's does (scripts/run-tests): a source
# that leans on what a neighbour in its batch included then fails to build in both or in
# neither, and check_test_includes (below) compiles each test source alone. The run
# command's tree batches otherwise; sixteen at -O2 take four fifths of six's processor time,
# and a change recompiles a few seconds more.
if(AGTERM_BUILD_TESTS)
  set(agterm_default_batch 24)
  set(agterm_default_test_batch 56)
else()
  set(agterm_default_batch 16)
  set(agterm_default_test_batch "")
endif()
set(AGTERM_UNITY_BATCH_SIZE ${agterm_default_batch} CACHE STRING "Sources per batch of a unity build")
# A test program's sources instantiate the same test and Qt templates in every batch, and
# without optimisation their compile time goes mostly to that code: the sanitized tree
# builds a test program in batches twice as large or more, which takes a third off the test
# programs' compile time. A batch of about fifty tests needs one and a half gigabytes to
# compile.
set(AGTERM_TEST_UNITY_BATCH_SIZE "${agterm_default_test_batch}" CACHE STRING
  "Sources per batch of a test program (empty: as the console's)")
function(_agterm_unity target)
  if(NOT AGTERM_UNITY_BUILD)
    return()
  endif()
  if(ARGC GREATER 1 AND ARGV1)
    set(AGTERM_UNITY_BATCH_SIZE ${ARGV1})
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batch "")
  set(count 0)
  set(index 0)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/unity")
  set(cpp_sources "")
  foreach(source IN LISTS sources)
    # A source whose headers would break the files after it (Xlib's macros) stays apart.
    get_source_file_property(own_unit "${source}" AGTERM_OWN_UNIT)
    if(source MATCHES "\\.cpp$" AND NOT own_unit)
      list(APPEND cpp_sources "${source}")
    endif()
  endforeach()
  list(LENGTH cpp_sources total)
  foreach(source IN LISTS cpp_sources)
    get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${folder}" "${absolute}")
    string(APPEND batch "#include \"${relative}\"\n")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count "${count} + 1")
    math(EXPR total "${total} - 1")
    if(count EQUAL AGTERM_UNITY_BATCH_SIZE OR total EQUAL 0)
      set(file "${folder}/${target}_${index}.cpp")
      file(CONFIGURE OUTPUT "${file}" CONTENT "${batch}" @ONLY)
      target_sources(${target} PRIVATE "${file}")
      set(batch "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()

# Options for the code the moc generates for a folder's or stand-in library's classes (its
# meta-objects, signals and property tables), after the build's flags: the sanitized tree
# compiles it without optimisation and without the fuzzers' coverage, a third of its compile
# time; no reader's input steers most of it, and the address and undefined-behaviour checks stay.
set(AGTERM_GENERATED_CODE_OPTIONS "" CACHE STRING "Compile options of the console's moc-generated code")
# But for the folders whose moc code a fuzzer steers, which keep the build's options: the calls
# of fuzz_remote_view_calls reach the remote-view bus adaptors through the devices folder's
# meta-object dispatch, and without its coverage the fuzzer tells none of them apart (1,351
# points in forty seconds against 3,395). It costs that folder's moc code a sixth more compile
# time, some half a second.
set(AGTERM_FUZZED_GENERATED_CODE agterm_devices)
function(_agterm_generated_options target)
  if(AGTERM_GENERATED_CODE_OPTIONS AND NOT target IN_LIST AGTERM_FUZZED_GENERATED_CODE)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${AGTERM_GENERATED_CODE_OPTIONS}")
  endif()
endfunction()

# Options for the screen code (the windows, setup pages and menus, and the widget stand-ins
# they are made of, SCREEN below), after the build's flags: the sanitized tree compiles it
# without optimisation, which takes two thirds off its compile time. It spends its time in Qt
# and in the sanitizers' allocator, not in its own instructions, so the walks of whole
# consoles run as fast; every check and the fuzzers' coverage stay.
set(AGTERM_SCREEN_CODE_OPTIONS "" CACHE STRING "Compile options of the console's screen code")
function(_agterm_screen_options target screen)
  if(screen AND AGTERM_SCREEN_CODE_OPTIONS)
    target_compile_options(${target} PRIVATE ${AGTERM_SCREEN_CODE_OPTIONS})
  endif()
endfunction()

# agterm_plugin(<target>): a library that the console (or a test program) loads by file name
# and hands its own objects. The programs export none of their symbols, so under clang's
# undefined-behaviour checks two of them cannot work across that boundary: the vptr check
# makes the plug-in refer to the typeinfo of every console class it calls (TConnection,
# ...), and it would no longer load; the function check compares an entry point's type on
# both sides by address, and hidden visibility gives each side its own copy. Both stay on
# in the programs, every other check stays on in the plug-in.
function(agterm_plugin target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=vptr,function>)
endfunction()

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

# agterm_folder(<name> [SCREEN] [EXCLUDE <file>...] [LIBS <extra link libraries>...])
# Builds every source of the calling folder and of its subsystems' sub-folders into the
# object library agterm_<name>; each folder with headers goes on the include path. SCREEN
# marks screen code (AGTERM_SCREEN_CODE_OPTIONS).
function(agterm_folder name)
  cmake_parse_arguments(ARG "SCREEN" "" "EXCLUDE;LIBS" ${ARGN})
  _agterm_tree(sources include_dirs "*.cpp" "*.h" "*.qrc")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  agterm_layer_include_directories(${include_dirs} "${CMAKE_CURRENT_BINARY_DIR}")
  if(NOT sources)
    return()
  endif()
  set(target agterm_${name})
  add_library(${target} OBJECT ${sources})
  # The include folders the folder's layer sees, known once every folder is
  # (agterm_make_core); before the flags, where the folders' headers have always been.
  add_library(agterm_includes_${name} INTERFACE)
  _agterm_layer_folder(folder)
  set_target_properties(agterm_includes_${name} PROPERTIES AGTERM_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY AGTERM_LAYERED_INCLUDES agterm_includes_${name})
  target_link_libraries(${target} PUBLIC agterm_includes_${name} agterm_flags platshim ${ARG_LIBS})
  target_precompile_headers(${target} REUSE_FROM agterm_pch)
  set_target_properties(${target} PROPERTIES AUTORCC_EXECUTABLE "${AGTERM_RCC_WITHOUT_PATHS}")
  _agterm_alone(${target} "${sources}" CONSOLE)
  _agterm_unity(${target})
  _agterm_generated_options(${target})
  _agterm_screen_options(${target} "${ARG_SCREEN}")
  set_property(GLOBAL APPEND PROPERTY AGTERM_CORE_FOLDERS ${target})
  if(ARG_LIBS)
    set_property(GLOBAL APPEND PROPERTY AGTERM_CORE_LIBS ${ARG_LIBS})
  endif()
endfunction()

# agterm_outside_library(<name> [SCREEN] [LIBS ...])
# A stand-in for one of the makers' outside libraries: static library outside_<name>.
function(agterm_outside_library name)
  cmake_parse_arguments(ARG "SCREEN" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(target outside_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  # The console's folders include the stand-ins' headers as they include their own.
  agterm_layer_include_directories("${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC
    Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::DBus Threads::Threads
    platshim ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  _agterm_alone(${target} "${sources}" CONSOLE)
  _agterm_unity(${target})
  _agterm_generated_options(${target})
  _agterm_screen_options(${target} "${ARG_SCREEN}")
  set_property(GLOBAL APPEND PROPERTY AGTERM_OUTSIDE_LIBS ${target})
endfunction()

# The folders' object libraries and the stand-in libraries, one line each with its layer,
# the higher folders it may still call (none) and its objects: what scripts/check-layer-links
# reads (the test LayerLinks). The plug-ins, made after the core, add their lines
# (agterm_plugin_layer_unit); the file is written once they all have (agterm_finish_layers).
function(_agterm_layer_link_units folders outside)
  set(lines "")
  foreach(target IN LISTS folders)
    string(REGEX REPLACE "^agterm_" "" name "${target}")
    get_target_property(folder agterm_includes_${name} AGTERM_LAYER_FOLDER)
    _agterm_layer_index(${folder} layer)
    list(APPEND lines "${layer} ${target} - $<JOIN:$<TARGET_OBJECTS:${target}>, >")
  endforeach()
  foreach(target IN LISTS outside)
    list(APPEND lines "0 ${target} - $<TARGET_FILE:${target}>")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY AGTERM_LAYER_LINK_LINES ${lines})
endfunction()

# agterm_plugin_layer_unit(<target>): a plug-in of the calling folder's layer. It sees the
# include folders of its layer and the lower ones, and the symbols it leaves for the program
# to resolve must be defined there too.
function(agterm_plugin_layer_unit target)
  _agterm_layer_folder(folder)
  _agterm_layer_index(${folder} layer)
  _agterm_layer_includes(${folder} dirs)
  target_include_directories(${target} PRIVATE ${dirs})
  set_property(GLOBAL APPEND PROPERTY AGTERM_LAYER_LINK_LINES "${layer} ${target} - $<TARGET_FILE:${target}>")
endfunction()

# Called once after the core and the plug-ins are known.
function(agterm_finish_layers)
  get_property(lines GLOBAL PROPERTY AGTERM_LAYER_LINK_LINES)
  list(JOIN lines "\n" content)
  set(AGTERM_LAYER_LINK_UNITS "${CMAKE_BINARY_DIR}/layer-link-units.txt" CACHE INTERNAL "")
  file(GENERATE OUTPUT "${AGTERM_LAYER_LINK_UNITS}" CONTENT "${content}\n")
endfunction()

# The place of a folder in AGTERM_LAYERS, 0 the lowest.
function(_agterm_layer_index folder out)
  set(index 0)
  foreach(layer IN LISTS AGTERM_LAYERS)
    string(REPLACE "+" ";" members "${layer}")
    if(folder IN_LIST members)
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  message(FATAL_ERROR "The folder ${folder} has no place in AGTERM_LAYERS")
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
    get_property(layered GLOBAL PROPERTY AGTERM_LAYERED_INCLUDES)
    foreach(includes IN LISTS layered)
      get_target_property(folder ${includes} AGTERM_LAYER_FOLDER)
      _agterm_layer_includes(${folder} dirs)
      set_target_properties(${includes} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
    endforeach()
    _agterm_layer_link_units("${folders}" "${outside}")
    # The stand-ins see the headers of their own layer.
    if(outside)
      add_library(agterm_includes_outside INTERFACE)
      _agterm_layer_includes(outside dirs)
      set_target_properties(agterm_includes_outside PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
      foreach(o IN LISTS outside)
        target_link_libraries(${o} PUBLIC agterm_includes_outside agterm_flags)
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

# agterm_test_path(<name> <path>): a file, folder or program that the test programs find by
# name at run time (TestSupport::TestPath), written beside them into test-paths.txt.
# Compiled in, such paths would make every clone's objects differ.
function(agterm_test_path name path)
  set_property(GLOBAL APPEND PROPERTY AGTERM_TEST_PATHS "${name}=${path}")
  if(NOT TARGET agterm_testpaths)
    add_library(agterm_testpaths STATIC "${CMAKE_SOURCE_DIR}/tests/support/TestPaths.h"
      "${CMAKE_SOURCE_DIR}/tests/support/TestPaths.cpp")
    target_include_directories(agterm_testpaths PUBLIC "${CMAKE_SOURCE_DIR}/tests/support")
    target_link_libraries(agterm_testpaths PUBLIC Qt5::Core)
    target_compile_options(agterm_testpaths PRIVATE -Wall -Wextra)
  endif()
endfunction()

# Called once after every folder is known.
function(agterm_write_test_paths)
  get_property(paths GLOBAL PROPERTY AGTERM_TEST_PATHS)
  if(paths)
    list(JOIN paths "\n" content)
    file(GENERATE OUTPUT "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/test-paths.txt" CONTENT "${content}\n")
  endif()
endfunction()

# Options for the test programs' own sources only, after the build's flags: the sanitized
# tree compiles them without optimisation and without the fuzzers' coverage (no fuzzer links
# them), which halves their compile time; the console code they test keeps the build's flags.
set(AGTERM_TEST_PROGRAM_OPTIONS "" CACHE STRING "Compile options of the test programs' own sources")
# Link options of the test programs alone (the sanitized tree links them at a fixed address:
# relocating a program of that size costs a tenth of a second at each of the suite's starts).
# Not the fuzzers': at a fixed address, the leak checker misses Qt's own pointers to its
# screens and reports them as leaks.
set(AGTERM_TEST_PROGRAM_LINK_OPTIONS "" CACHE STRING "Link options of the test programs")

# check_test_includes: every source of every test program compiled alone, for its
# diagnostics only, without precompiled headers: in a batch a source that leans on what a
# neighbour included builds, and fails in another tree whose batches differ. Not a part of
# the build: it takes about as much processor time again as the test programs' own sources
# do (some 730 sources of 1.5 to 3 s each), which a cold build on two cores cannot spare.
# It stays the whole check; scripts/run-tests builds, beside the tests, only the objects of
# the sources that tests/checked-alone.txt does not vouch for (scripts/checked-alone).
#
# check_console_alone: the same for the console's own sources (its folders, the stand-ins,
# the platform library and the program's main), compiled for real: a batch also hides a
# definition that only the batch made, an inline member defined in another source, which
# no compiler warns of and only a link of the sources compiled alone shows. Each object
# compiled alone (cmake/alone-object) is read for the symbols it needs, and
# scripts/checked-alone holds them to the definitions of the console's libraries; the record
# src/checked-alone.txt keeps them for the sources that did not change.
option(AGTERM_CHECK_TEST_INCLUDES "Make the targets check_test_includes and check_console_alone" ON)
# _agterm_alone(<target> <sources> [CONSOLE])
function(_agterm_alone target sources)
  if(NOT AGTERM_CHECK_TEST_INCLUDES)
    return()
  endif()
  if(ARGC GREATER 2 AND ARGV2 STREQUAL "CONSOLE")
    set(check check_console_alone)
    set(folder_name alone-linked)
    set(launcher "${AGTERM_CMAKE_DIR}/alone-object")
  else()
    set(check check_test_includes)
    set(folder_name alone)
    set(launcher "${AGTERM_CMAKE_DIR}/syntax-only")
  endif()
  if(NOT TARGET ${check})
    add_custom_target(${check})
  endif()
  set(wrappers "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(absolute "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${absolute}")
    string(REPLACE "/" "_" flat "${relative}")
    set(wrapper "${CMAKE_CURRENT_BINARY_DIR}/${folder_name}/${flat}")
    # The source named from the wrapper's folder: with the clone's own path in it, the
    # wrapper of a fresh clone would never find what another clone's check left in the
    # compiler cache, and every run would check every source anew.
    file(RELATIVE_PATH from_wrapper "${CMAKE_CURRENT_BINARY_DIR}/${folder_name}" "${absolute}")
    file(CONFIGURE OUTPUT "${wrapper}" CONTENT "#include \"${from_wrapper}\"\n" @ONLY)
    list(APPEND wrappers "${wrapper}")
  endforeach()
  if(NOT wrappers)
    return()
  endif()
  set(alone ${target}_alone)
  add_library(${alone} OBJECT EXCLUDE_FROM_ALL ${wrappers})
  # With what the target is built with, as its folder has it once it is read whole, and
  # the code the moc makes of a source's own classes, which it includes by name.
  target_include_directories(${alone} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>
    "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include")
  target_link_libraries(${alone} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  target_compile_definitions(${alone} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${alone} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  # scripts/checked-alone reads the alone objects' commands from compile_commands.json.
  set_target_properties(${alone} PROPERTIES AUTOMOC OFF AUTORCC OFF DISABLE_PRECOMPILE_HEADERS ON
    CXX_COMPILER_LAUNCHER "${launcher}" EXPORT_COMPILE_COMMANDS ON)
  add_dependencies(${alone} ${target}_autogen)
  add_dependencies(${check} ${alone})
endfunction()

# agterm_console_alone(<target>): a console target made outside agterm_folder (the platform
# library, the program) in check_console_alone too.
function(agterm_console_alone target)
  get_target_property(sources ${target} SOURCES)
  _agterm_alone(${target} "${sources}" CONSOLE)
endfunction()

# agterm_test(<name> [TIMEOUT seconds] [PROCESSORS count] [SHARDS count] [EACH_TEST_ALONE]
#             [ONE_AT_A_TIME gtest-filter] [LIBS ...])
# One GoogleTest executable for one source folder: the tests of the calling folder and of
# its sub-folders, whose helpers they include by name. ctest runs the whole program in one
# process (cmake/GTestSuites.cmake), in SHARDS processes of every n-th test where one process
# would take minutes on two loaded cores, or with EACH_TEST_ALONE each test in one (the walks of
# whole consoles, each minutes long, whose lines should name the case). A test alone may take
# 300 s unless TIMEOUT says otherwise, a whole program eight times that (on two loaded cores
# the largest takes some ten minutes), and each counts as one of ctest's parallel jobs unless
# PROCESSORS says more. No test has a COST: the test command hands ctest the wall times of
# the last whole run (tests/test-times.txt), which ctest takes only for a test without one, and
# it starts the longest first. With EACH_TEST_ALONE, the tests ONE_AT_A_TIME's filter names
# never run beside one another: each of them holds memory that two or three at once, beside
# the rest of the suite and a second suite on the same machine, would run out of (a console
# holding a planned set at the import bound takes some 2 GB under the sanitizers).
function(agterm_test name)
  cmake_parse_arguments(ARG "EACH_TEST_ALONE" "TIMEOUT;PROCESSORS;SHARDS;ONE_AT_A_TIME" "LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  _agterm_tree(sources include_dirs "*.cpp" "*.h")
  set(target test_${name})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${include_dirs})
  target_link_libraries(${target} PRIVATE agterm_testsupport ${ARG_LIBS})
  if("agterm_core" IN_LIST ARG_LIBS AND TARGET agterm_testlayers)
    target_link_libraries(${target} PRIVATE agterm_testlayers)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra ${AGTERM_TEST_PROGRAM_OPTIONS})
  target_link_options(${target} PRIVATE ${AGTERM_TEST_PROGRAM_LINK_OPTIONS})
  _agterm_alone(${target} "${sources}")
  _agterm_unity(${target} "${AGTERM_TEST_UNITY_BATCH_SIZE}")
  _agterm_test_pch()
  target_precompile_headers(${target} REUSE_FROM agterm_pch_tests)
  # The plug-ins the console loads by file name, such as the steering-controller library,
  # are found where the build puts them.
  set(environment ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "LD_LIBRARY_PATH=set:${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
  if(ARG_EACH_TEST_ALONE)
    # Every parameterised test names its cases itself, so a test's name is its suite, its
    # test and its case, without the parameter's printed bytes after it.
    set(others "*")
    if(ARG_ONE_AT_A_TIME)
      set(others "-${ARG_ONE_AT_A_TIME}")
      gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${ARG_ONE_AT_A_TIME}"
        PROPERTIES ${environment} TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${ARG_PROCESSORS}
          RESOURCE_LOCK ${target}_one_at_a_time)
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${others}"
      PROPERTIES ${environment} TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${ARG_PROCESSORS})
    return()
  endif()
  math(EXPR program_timeout "${ARG_TIMEOUT} * 8")
  set(executable "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${target}")
  # Named after the number of parts, so that a change of it lists the program again.
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites${ARG_SHARDS}.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include_file}" "\
if(EXISTS [==[${executable}]==])
  if(NOT EXISTS [==[${ctest_file}]==] OR NOT [==[${ctest_file}]==] IS_NEWER_THAN [==[${executable}]==]
     OR NOT [==[${ctest_file}]==] IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])
    set(AGTERM_SUITES_CMAKE [==[${CMAKE_COMMAND}]==])
    set(AGTERM_SUITES_NAME [==[${target}]==])
    set(AGTERM_SUITES_EXECUTABLE [==[${executable}]==])
    set(AGTERM_SUITES_CTEST_FILE [==[${ctest_file}]==])
    set(AGTERM_SUITES_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(AGTERM_SUITES_PROPERTIES [==[${environment};TIMEOUT;${program_timeout};PROCESSORS;${ARG_PROCESSORS}]==])
    set(AGTERM_SUITES_SHARDS ${ARG_SHARDS})
    include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])
  endif()
  if(EXISTS [==[${ctest_file}]==])
    include([==[${ctest_file}]==])
  else()
    include([==[${ctest_file}.failed]==])
  endif()
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# agterm_benchmark(<name> [LIBS ...]): Google Benchmark executable of the calling folder
# and its sub-folders, not run by ctest. Its own sources take the test programs' options:
# the tree that measures builds them with its own flags, the sanitized tree only runs each
# once.
function(agterm_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  _agterm_tree(sources include_dirs "*.cpp")
  set(target bench_${name})
  add_executable(${target} ${sources})
  # A program's benchmarks share their helpers by name, as the tests do.
  target_include_directories(${target} PRIVATE ${include_dirs})
  target_compile_options(${target} PRIVATE ${AGTERM_TEST_PROGRAM_OPTIONS})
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
