# The download for Windows users, made by `cpack` in a MinGW-w64 build
# directory: factpow-<version>-win32.zip (win64 for the 64-bit build), one
# folder holding factpow.exe, README.txt and LICENSE.txt. Its files form their
# own install component, left out of a plain `cmake --install`, so the archive
# takes the program, its note and its licence and nothing of the library.
# Both texts get CR LF line ends, which every Notepad shows as lines.
configure_file(packaging/README-windows.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS factpow RUNTIME DESTINATION . COMPONENT windows_archive EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
  DESTINATION . COMPONENT windows_archive EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME factpow)
# CPack would call both MinGW builds win32; its win64 is for MSVC only.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
# The symbols would double the size of the download and serve nobody there.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};factpow;windows_archive;/")
include(CPack)
