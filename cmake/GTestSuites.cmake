# Run by ctest when it reads the tests (see agterm_test): lists the tests of one GoogleTest
# program and adds one ctest test for each of its suites, which runs that suite's tests in
# one process, in the program's own order.
#
# Most of a unit test's time is the start of a program of this size under the sanitizers
# (a seventh of a second of processor time, mostly the kernel mapping it) or a timer it
# waits for; a suite a process starts the program a fifth as often, and a suite that waits
# leaves the processor to the others.
#
# Variables: AGTERM_SUITES_CMAKE, AGTERM_SUITES_NAME, AGTERM_SUITES_EXECUTABLE, AGTERM_SUITES_CTEST_FILE, AGTERM_SUITES_WORKING_DIR,
# AGTERM_SUITES_PROPERTIES (a list of property names and values for every suite).

function(agterm_write_suites)
  # Listing leaks what Qt keeps for the process's life: not worth a failed listing.
  execute_process(
    COMMAND "${AGTERM_SUITES_CMAKE}" -E env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
      "${AGTERM_SUITES_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${AGTERM_SUITES_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_QUIET
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # The program cannot even list its tests: one test that fails and says so, kept apart
    # so that the next run lists again.
    file(REMOVE "${AGTERM_SUITES_CTEST_FILE}")
    file(WRITE "${AGTERM_SUITES_CTEST_FILE}.failed"
      "add_test([==[${AGTERM_SUITES_NAME}_CANNOT_LIST_ITS_TESTS]==] [==[${AGTERM_SUITES_EXECUTABLE}]==] --gtest_list_tests)\n")
    return()
  endif()
  # A semicolon in a parameter's printed value would split the list's lines.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  # A suite's line: its name and a dot at the start of the line (typed suites add a comment
  # after it); its tests' lines below it are indented.
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [A-Za-z0-9_]" AND DEFINED suite)
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  # The largest suites start first, so that none of them is left running alone at the end.
  set(script "")
  foreach(suite IN LISTS suites)
    string(APPEND script
      "add_test([==[${suite}]==] [==[${AGTERM_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${AGTERM_SUITES_WORKING_DIR}]==] COST ${count_${suite}}")
    foreach(item IN LISTS AGTERM_SUITES_PROPERTIES)
      string(APPEND script " [==[${item}]==]")
    endforeach()
    string(APPEND script ")\n")
  endforeach()
  # And the whole program once, all its tests in one process in their own order: a test
  # that leaves something behind fails a later one of another suite there, which a suite a
  # process would hide. It runs once its suites have ended, so that no test of the program
  # runs twice at a time in one folder. A program of one suite runs whole already.
  list(LENGTH suites suite_count)
  if(suite_count GREATER 1)
    set(whole "${AGTERM_SUITES_NAME}.whole")
    string(APPEND script
      "add_test([==[${whole}]==] [==[${AGTERM_SUITES_EXECUTABLE}]==] --gtest_also_run_disabled_tests)\n"
      "set_tests_properties([==[${whole}]==] PROPERTIES WORKING_DIRECTORY [==[${AGTERM_SUITES_WORKING_DIR}]==] COST 900"
      " DEPENDS [==[${suites}]==]")
    foreach(item IN LISTS AGTERM_SUITES_PROPERTIES)
      string(APPEND script " [==[${item}]==]")
    endforeach()
    string(APPEND script " TIMEOUT 2400)\n")
  endif()
  file(WRITE "${AGTERM_SUITES_CTEST_FILE}" "${script}")
endfunction()

agterm_write_suites()
