# What `cmake --install` puts under the prefix:
#   bin/factpow                          the console program
#   lib/libnumber.a                      the BigInt library (libnumber.so.1.0.0
#                                        and its links when BUILD_SHARED_LIBS
#                                        is on)
#   include/number/big_int.h             its interface (the other headers in
#                                        number/ are internal and stay here)
#   lib/cmake/factpow/                   the CMake package: another project
#                                        writes find_package(factpow 1.0) and
#                                        links factpow::number
#   share/doc/factpow/LICENSE            the MIT licence
# A Windows build also knows how to pack the program for Windows users
# (cmake/windows_package.cmake).
include(CMakePackageConfigHelpers)

set(FACTPOW_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/factpow)

install(TARGETS factpow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS number EXPORT factpowTargets COMPONENT library
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES number/big_int.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/number COMPONENT library)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT library)

install(EXPORT factpowTargets NAMESPACE factpow:: DESTINATION ${FACTPOW_PACKAGE_DIR} COMPONENT library)
configure_package_config_file(cmake/factpowConfig.cmake.in ${PROJECT_BINARY_DIR}/factpowConfig.cmake
  INSTALL_DESTINATION ${FACTPOW_PACKAGE_DIR})
# 1.x releases keep the interface: a request for 1.0 accepts any 1.y, not 2.0.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/factpowConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/factpowConfig.cmake ${PROJECT_BINARY_DIR}/factpowConfigVersion.cmake
  DESTINATION ${FACTPOW_PACKAGE_DIR} COMPONENT library)

if(WIN32)
  include(cmake/windows_package.cmake)
endif()
