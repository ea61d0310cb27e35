# Run by cmake --install: writes vesk.pc for the prefix installed to, as a
# plain path (no "." or ".." in it, no trailing slash), so that what
# pkg-config prints is the folder itself. Takes VESK_PC_TEMPLATE (vesk.pc
# with the prefix still to fill in) and VESK_PC_FOLDER (the folder of .pc
# files below the prefix).
cmake_path(SET prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}")
if(prefix MATCHES "^(.+)/$")
  set(prefix "${CMAKE_MATCH_1}")
endif()
file(READ "${VESK_PC_TEMPLATE}" text)
string(REPLACE "@VESK_INSTALLED_PREFIX@" "${prefix}" text "${text}")
file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VESK_PC_FOLDER}/vesk.pc" "${text}")
