# Run by cpack after packing: cpack writes the .deb's three members with the
# packager's umask; written again in ar's deterministic mode they are 0644,
# owned by root and dated 0, whoever packs and under whatever umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  set(members "${CPACK_TOPLEVEL_DIRECTORY}/ar-${name}")
  file(REMOVE_RECURSE "${members}")
  file(MAKE_DIRECTORY "${members}")
  execute_process(COMMAND ar x "${package}" WORKING_DIRECTORY "${members}"
                  RESULT_VARIABLE failed)
  if(NOT failed)
    file(REMOVE "${package}")
    execute_process(COMMAND ar rcD "${package}" debian-binary control.tar.gz data.tar.gz
                    WORKING_DIRECTORY "${members}" RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "cannot write ${name} again with ar")
  endif()
  file(REMOVE_RECURSE "${members}")
endforeach()
