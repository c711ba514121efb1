# The time every embedded time stamp takes, so that two builds of one commit are
# the same bytes: SOURCE_DATE_EPOCH when set (by a distribution's build), else
# the last commit's time, else nothing (a tree that is no checkout).
function(gorv_source_date_epoch out source_dir)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      set(epoch "")
    endif()
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
