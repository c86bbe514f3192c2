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
#   lib/pkgconfig/factpow.pc             the same for builds without CMake:
#                                        pkg-config --cflags --libs factpow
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
# Semantic versioning (CHANGELOG.md): 2.x releases keep the source and binary
# interface, so a request for 2.0 accepts any 2.y, not 3.0.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/factpowConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/factpowConfig.cmake ${PROJECT_BINARY_DIR}/factpowConfigVersion.cmake
  DESTINATION ${FACTPOW_PACKAGE_DIR} COMPONENT library)

# The pkg-config file names its directories relative to its own place
# (${pcfiledir}), so that it holds for whatever prefix `cmake --install
# --prefix` is given. A shared library's users compile with FACTPOW_SHARED,
# as the CMake target tells its users (factpow/export.h).
set(FACTPOW_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH FACTPOW_PC_PREFIX_FROM_PCDIR /prefix/${FACTPOW_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" FACTPOW_PC_PREFIX_FROM_PCDIR "${FACTPOW_PC_PREFIX_FROM_PCDIR}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR "factpow.pc needs CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR relative to the prefix")
endif()
set(FACTPOW_PC_CFLAGS "")
if(BUILD_SHARED_LIBS)
  set(FACTPOW_PC_CFLAGS " -DFACTPOW_SHARED")
endif()
configure_file(cmake/factpow.pc.in ${PROJECT_BINARY_DIR}/factpow.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/factpow.pc DESTINATION ${FACTPOW_PC_DIR} COMPONENT library)

if(WIN32)
  include(cmake/windows_package.cmake)
endif()
