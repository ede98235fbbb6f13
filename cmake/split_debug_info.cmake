# Run at install time, after the shared library is installed: the installed
# library is stripped to what the loader needs, and its debug information goes
# to a file of its own, libzudori.so.X.Y.Z.debug in a .debug folder beside the
# library, which the library names in a .gnu_debuglink section. Debuggers
# (gdb and those that follow it) look there for it, whatever the prefix, so
# the installed library stays small and can still be debugged; deleting the
# .debug folder loses nothing else.
#
# Set by the install rule: ZUDORI_BUILT_LIBRARY (the library in the build
# tree, with its debug information), ZUDORI_LIBRARY_DIR (the installed
# library's folder, without DESTDIR), ZUDORI_OBJCOPY,
# ZUDORI_STRIP and ZUDORI_KEEP_DEBUG_INFO (true for build types with debug
# information).
get_filename_component(library_name "${ZUDORI_BUILT_LIBRARY}" NAME)
get_filename_component(build_dir "${ZUDORI_BUILT_LIBRARY}" DIRECTORY)
# file(INSTALL) puts DESTDIR in front itself; the tools need the whole path.
set(library_dir "$ENV{DESTDIR}${ZUDORI_LIBRARY_DIR}")
set(installed "${library_dir}/${library_name}")
set(debug_file "${build_dir}/${library_name}.debug")
if(NOT EXISTS "${installed}")
  message(FATAL_ERROR "zudori: ${installed} was not installed")
endif()
if(NOT ZUDORI_STRIP)
  message(WARNING "zudori: no strip program found; the installed library keeps its debug information")
  return()
endif()

macro(zudori_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "zudori: ${ARGN} failed: ${error}")
  endif()
endmacro()

# The debug information comes from the build tree's library, so that it is
# there even when `cmake --install --strip` has stripped the installed copy.
set(keep_debug FALSE)
if(ZUDORI_KEEP_DEBUG_INFO AND ZUDORI_OBJCOPY)
  set(keep_debug TRUE)
endif()

zudori_run("${ZUDORI_STRIP}" --strip-unneeded --remove-section=.gnu_debuglink
           "${installed}")
if(keep_debug)
  if(NOT EXISTS "${debug_file}" OR "${ZUDORI_BUILT_LIBRARY}" IS_NEWER_THAN "${debug_file}")
    zudori_run("${ZUDORI_OBJCOPY}" --only-keep-debug --compress-debug-sections=zlib
               "${ZUDORI_BUILT_LIBRARY}" "${debug_file}")
  endif()
  file(INSTALL "${debug_file}" DESTINATION "${ZUDORI_LIBRARY_DIR}/.debug")
  # The link holds the file's name and checksum; the debugger finds the file
  # in the .debug folder beside the library.
  zudori_run("${ZUDORI_OBJCOPY}" "--add-gnu-debuglink=${library_dir}/.debug/${library_name}.debug"
             "${installed}")
endif()
