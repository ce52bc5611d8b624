# Run by ctest when it reads the tests (see agterm_test): lists the tests of one GoogleTest
# program and adds one ctest test that runs the whole program, all its tests in one process
# in the program's own order (or a few, each of every n-th test, for the longest programs). A test that leaves something behind then fails a later one of
# another suite, which a suite a process would hide; and the program starts once: under the
# sanitizers a start costs a seventh of a second of processor time, most of it the kernel
# mapping the program, which a suite a process paid some nine hundred times a run.
#
# Variables: AGTERM_SUITES_CMAKE, AGTERM_SUITES_NAME, AGTERM_SUITES_EXECUTABLE, AGTERM_SUITES_CTEST_FILE, AGTERM_SUITES_WORKING_DIR,
# AGTERM_SUITES_PROPERTIES (a list of property names and values for the program's test), AGTERM_SUITES_SHARDS (the
# number of parts the program runs in, 1 unless set).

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
  # No COST: the test command hands ctest the programs' recorded wall times
  # (tests/test-times.txt), which it takes only for a test without one.
  # A program of many long tests runs in parts (GoogleTest's own sharding, each part a
  # process of every n-th test in the program's order), so that ctest can spread it over
  # the cores instead of leaving one core to it while the rest are done.
  if(NOT AGTERM_SUITES_SHARDS OR AGTERM_SUITES_SHARDS LESS 2)
    set(AGTERM_SUITES_SHARDS 1)
  endif()
  math(EXPR last "${AGTERM_SUITES_SHARDS} - 1")
  set(script "")
  foreach(shard RANGE ${last})
    set(test_name "${AGTERM_SUITES_NAME}")
    set(shard_environment "")
    if(AGTERM_SUITES_SHARDS GREATER 1)
      math(EXPR part "${shard} + 1")
      set(test_name "${AGTERM_SUITES_NAME}_part${part}of${AGTERM_SUITES_SHARDS}")
      set(shard_environment ";GTEST_TOTAL_SHARDS=${AGTERM_SUITES_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endif()
    string(APPEND script
      "add_test([==[${test_name}]==] [==[${AGTERM_SUITES_EXECUTABLE}]==] --gtest_also_run_disabled_tests)\n"
      "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY [==[${AGTERM_SUITES_WORKING_DIR}]==]")
    # The shard's variables join the program's environment (a second ENVIRONMENT would
    # replace the first).
    set(after_environment FALSE)
    foreach(item IN LISTS AGTERM_SUITES_PROPERTIES)
      if(after_environment)
        string(APPEND item "${shard_environment}")
        set(after_environment FALSE)
      elseif(item STREQUAL "ENVIRONMENT")
        set(after_environment TRUE)
      endif()
      string(APPEND script " [==[${item}]==]")
    endforeach()
    string(APPEND script ")\n")
  endforeach()
  file(WRITE "${AGTERM_SUITES_CTEST_FILE}" "${script}")
endfunction()

agterm_write_suites()
