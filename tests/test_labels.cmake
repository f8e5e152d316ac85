# Gives every discovered Google Test a ctest label by what its source file needs, so groups can
# be run or skipped together (`ctest -L pty`, `ctest -LE wallclock`):
#   pty        talks to real pseudo-terminals
#   wallclock  waits on real time (wait-until loops, sleeps)
#   threads    runs more than one thread (reader threads, FIFOs, ptys): the ThreadSanitizer set
# A suite takes the labels of every file it appears in.
function(lorvex_test_labels_of_file source out_var)
  file(READ ${source} text)
  set(labels)
  if(text MATCHES "PtyPair|LinkedPtys")
    list(APPEND labels pty threads wallclock)
  endif()
  if(text MATCHES "WaitUntil|sleep_for|qWait")
    list(APPEND labels wallclock)
  endif()
  if(text MATCHES "std::thread|std::jthread|ReceiveFifo")
    list(APPEND labels threads)
  endif()
  list(REMOVE_DUPLICATES labels)
  list(SORT labels)
  set(${out_var} "${labels}" PARENT_SCOPE)
endfunction()

# Labels of discovered tests are set when ctest reads its files: a list handed through
# gtest_discover_tests' PROPERTIES loses its separators on the way to the build step.
function(lorvex_label_discovered_tests test_list_var labels)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${test_list_var}_labels.cmake)
  file(WRITE ${file} "foreach(name IN LISTS ${test_list_var})\n"
    "  set_tests_properties(\"\${name}\" PROPERTIES LABELS \"${labels}\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Discovers the tests of `target` built from `sources`, once per group of suites that share the
# same labels.
function(lorvex_discover_labelled_tests target)
  set(sources ${ARGN})
  set(suites)
  foreach(source IN LISTS sources)
    lorvex_test_labels_of_file(${source} file_labels)
    file(STRINGS ${source} test_lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    foreach(line IN LISTS test_lines)
      string(REGEX REPLACE "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      list(APPEND suites ${suite})
      list(APPEND "labels_of_${suite}" ${file_labels})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)

  set(groups)
  set(labelled_filter)
  foreach(suite IN LISTS suites)
    set(labels ${labels_of_${suite}})
    if(NOT labels)
      continue()
    endif()
    list(REMOVE_DUPLICATES labels)
    list(SORT labels)
    string(REPLACE ";" "_" group "${labels}")
    list(APPEND groups ${group})
    set(labels_of_group_${group} ${labels})
    # Parameterised suites are named Instance/Suite.Test/N.
    list(APPEND filter_of_group_${group} "${suite}.*" "*/${suite}.*")
    list(APPEND labelled_filter "${suite}.*" "*/${suite}.*")
  endforeach()
  list(REMOVE_DUPLICATES groups)

  foreach(group IN LISTS groups)
    string(REPLACE ";" ":" filter "${filter_of_group_${group}}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
      TEST_LIST ${target}_${group} PROPERTIES TIMEOUT 300)
    lorvex_label_discovered_tests(${target}_${group} "${labels_of_group_${group}}")
  endforeach()
  string(REPLACE ";" ":" unlabelled "${labelled_filter}")
  if(unlabelled)
    set(unlabelled "-${unlabelled}")
  else()
    set(unlabelled "*")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${unlabelled}"
    PROPERTIES TIMEOUT 300)
endfunction()
