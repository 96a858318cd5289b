# Run by ctest once a folder's tests are discovered: gives each test named in VSYNTH_TIMED_TESTS
# the timeout of the first row of VSYNTH_TIMEOUTS (pairs of a regular expression on the test's
# name and a number of seconds) that matches it; a test no row matches keeps its folder's timeout.
foreach(test IN LISTS VSYNTH_TIMED_TESTS)
  set(rows ${VSYNTH_TIMEOUTS})
  while(rows)
    list(POP_FRONT rows pattern seconds)
    if(test MATCHES "${pattern}")
      set_tests_properties("${test}" PROPERTIES TIMEOUT ${seconds})
      break()
    endif()
  endwhile()
endforeach()
