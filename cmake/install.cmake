# Installation: the shared library, the public headers, a pkg-config file and
# a CMake package, so that both `pkg-config --libs zudori` and
# `find_package(zudori)` work after `cmake --install`, in whatever prefix the
# installer chooses: both files find the prefix from their own location.
include(CMakePackageConfigHelpers)

option(ZUDORI_INSTALL_DEBUG_INFO
  "Install the library's debug information as a separate file in <libdir>/.debug" ON)

install(TARGETS zudori EXPORT zudoriTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The installed library is always stripped; its debug information is split
# off into a file of its own (cmake/split_debug_info.cmake).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(zudori_installed_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(zudori_installed_libdir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
endif()
install(CODE "
  set(ZUDORI_BUILT_LIBRARY \"$<TARGET_FILE:zudori>\")
  set(ZUDORI_LIBRARY_DIR \"${zudori_installed_libdir}\")
  set(ZUDORI_OBJCOPY \"${CMAKE_OBJCOPY}\")
  set(ZUDORI_STRIP \"${CMAKE_STRIP}\")
  set(ZUDORI_KEEP_DEBUG_INFO $<AND:$<BOOL:${ZUDORI_INSTALL_DEBUG_INFO}>,$<CONFIG:Debug,RelWithDebInfo>>)
  include(\"${PROJECT_SOURCE_DIR}/cmake/split_debug_info.cmake\")
")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zudori
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT zudoriTargets NAMESPACE zudori::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zudori)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zudoriConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zudoriConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zudori)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zudoriConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zudoriConfig.cmake
  ${PROJECT_BINARY_DIR}/zudoriConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zudori)

# zudori.pc names its prefix relative to its own folder (${pcfiledir}), so
# the installed tree can be moved or installed under any prefix. Absolute
# library or include folders are written as they are.
set(ZUDORI_PC_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ZUDORI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(ZUDORI_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH zudori_pc_up "/prefix/${ZUDORI_PC_PKGCONFIGDIR}" "/prefix")
  string(REGEX REPLACE "/$" "" zudori_pc_up "${zudori_pc_up}")
  set(ZUDORI_PC_PREFIX "\${pcfiledir}/${zudori_pc_up}")
  set(ZUDORI_PC_LIBDIR "\${exec_prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ZUDORI_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(ZUDORI_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zudori.pc.in ${PROJECT_BINARY_DIR}/zudori.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zudori.pc DESTINATION ${ZUDORI_PC_PKGCONFIGDIR})
