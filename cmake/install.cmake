# Installation: the shared library, the public headers, a pkg-config file and
# a CMake package, so that both `pkg-config --libs zudori` and
# `find_package(zudori)` work after `cmake --install`.
include(CMakePackageConfigHelpers)

install(TARGETS zudori EXPORT zudoriTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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

if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ZUDORI_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(ZUDORI_PC_LIBDIR "\${exec_prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ZUDORI_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(ZUDORI_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zudori.pc.in ${PROJECT_BINARY_DIR}/zudori.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zudori.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
