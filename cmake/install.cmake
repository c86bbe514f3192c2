# What `cmake --install` puts under the prefix:
#   bin/factpow                          the console program
#   lib/libfactpow.a                     the BigInt library (libfactpow.so.2.0.0
#                                        and its links when BUILD_SHARED_LIBS
#                                        is on)
#   include/factpow/big_int.h            its interface, with factpow/export.h
#                                        and factpow/functions.h
#                                        (the other headers in number/ are
#                                        internal and stay here)
#   lib/cmake/factpow/                   the CMake package: another project
#                                        writes find_package(factpow 2.0) and
#                                        links factpow::bigint
#   share/doc/factpow/LICENSE            the MIT licence
# A Windows build also knows how to pack the program for Windows users
# (cmake/windows_package.cmake).
include(CMakePackageConfigHelpers)

set(FACTPOW_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/factpow)

install(TARGETS factpow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS bigint EXPORT factpowTargets COMPONENT library
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY number/include/factpow DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT library)

install(EXPORT factpowTargets NAMESPACE factpow:: DESTINATION ${FACTPOW_PACKAGE_DIR} COMPONENT library)
configure_package_config_file(cmake/factpowConfig.cmake.in ${PROJECT_BINARY_DIR}/factpowConfig.cmake
  INSTALL_DESTINATION ${FACTPOW_PACKAGE_DIR})
# 2.x releases keep the interface: a request for 2.0 accepts any 2.y, not 3.0.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/factpowConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/factpowConfig.cmake ${PROJECT_BINARY_DIR}/factpowConfigVersion.cmake
  DESTINATION ${FACTPOW_PACKAGE_DIR} COMPONENT library)

if(WIN32)
  include(cmake/windows_package.cmake)
endif()
