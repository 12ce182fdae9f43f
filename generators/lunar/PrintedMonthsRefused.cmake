# Runs the table generator on damaged copies of printed-months.tsv and expects each to be refused
# with its reason: a regenerated file with a lost or resized month must never reach the table.
# Arguments: -DGENERATOR=<lunar_table_generator> -DPRINTED=<printed-months.tsv> -DWORK=<folder>
# Only the month lines are kept: the comment lines may hold characters a CMake list splits on.
file(STRINGS ${PRINTED} lines)
list(FILTER lines EXCLUDE REGEX "^#")
file(MAKE_DIRECTORY ${WORK})

function(expect_refused name expected)
  set(text "")
  foreach(line IN LISTS ARGN)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${WORK}/${name}.tsv "${text}")
  execute_process(COMMAND ${GENERATOR} --printed ${WORK}/${name}.tsv
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(result EQUAL 0 OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "${name}: expected a refusal matching '${expected}', got ${result}:\n${errors}")
  endif()
endfunction()

# A month left out in the middle of a year.
set(lost ${lines})
list(FIND lost "1850\t2\t0\t1850-03-14\t29" at)
if(at LESS 0)
  message(FATAL_ERROR "the month used by this test is no longer in ${PRINTED}")
endif()
list(REMOVE_AT lost ${at})
expect_refused(lost-month "month 3 out of order.*lunar year 1850 has 11 months" ${lost})

# The last printed month a day short: the printed years no longer meet the computed ones.
set(short ${lines})
list(TRANSFORM short REPLACE "^(1900\t12\t0\t1901-01-20\t)30$" "\\129")
expect_refused(short-end "lunar year 1900 does not end where the next begins" ${short})

# A year missing altogether.
set(missing ${lines})
list(FILTER missing EXCLUDE REGEX "^1862\t")
expect_refused(missing-year "lunar year 1862 has 0 months" ${missing})
