# Run by cpack between staging and packing.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")

# The changelog signed by the package's maintainer, in the package alone.
if(GORV_CHANGELOG_MAINTAINER)
  set(changelog "${CPACK_TOPLEVEL_DIRECTORY}/changelog")
  configure_file("${GORV_CHANGELOG_IN}" "${changelog}" @ONLY)
  execute_process(COMMAND gzip -n -9 -c "${changelog}"
                  OUTPUT_FILE "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/${GORV_CHANGELOG_AT}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not compress the changelog")
  endif()
endif()

# No compiler's notes in the programs: their .comment section goes.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${staged}/*")
foreach(file IN LISTS files)
  if(NOT IS_SYMLINK "${file}")
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND objcopy --remove-section=.comment "${file}" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "objcopy could not take .comment out of ${file}")
      endif()
    endif()
  endif()
endforeach()

# Every folder 0755, whatever umask the packager works under (it masks every
# folder the install makes).
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${staged}/*")
list(APPEND folders "${staged}")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
