# Run after a test program is built (cmake -P): writes TESTS_FILE, which registers one
# CTest test per GoogleTest suite of PROGRAM (its tests filtered by "<suite>.*"), run in
# WORKING_DIRECTORY, labelled LABEL and ended as failed after TIMEOUT seconds; through
# EMULATOR (a command line, may be empty) where the program is built for another processor.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
set(command "")
foreach(word IN LISTS emulator ITEMS ${PROGRAM})
  string(APPEND command "[==[${word}]==] ")
endforeach()
execute_process(COMMAND ${emulator} ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
set(script "")
foreach(line IN LISTS listing)
  # Suites start their lines ("Suite." or "Prefix/Suite.  # TypeParam = ..."); tests are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND script "add_test([==[${suite}]==] ${command}[==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] LABELS ${LABEL}"
           " TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE ${TESTS_FILE} "${script}")
