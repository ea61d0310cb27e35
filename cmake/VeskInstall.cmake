# cmake --install: the program folder lib/vesk holds the deliverables, the
# platform library and the built data together, as the build's bin folder
# does (the core reads its data files from its own folder); bin/ links to
# the programs; include/vesk holds the public header; pkg-config and CMake
# package files let another project link vesk.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VESK_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/vesk)
set(VESK_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/vesk)

# The installed programs and libraries find each other in their own folder,
# in the build's bin folder as in the installed one: they are linked with that
# search path from the start. Otherwise the build tree's copies would carry
# a path padded with empty entries (room for rewriting it at install time),
# and an empty entry has the loader look in the current folder first.
set_target_properties(vesk platform translate maravel harnock userdict
                      PROPERTIES BUILD_WITH_INSTALL_RPATH ON)

install(TARGETS vesk platform EXPORT veskTargets
        LIBRARY DESTINATION ${VESK_INSTALL_PROGRAM_DIR})
install(TARGETS translate maravel harnock userdict RUNTIME DESTINATION ${VESK_INSTALL_PROGRAM_DIR})
foreach(program IN ITEMS translate maravel userdict)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${VESK_INSTALL_PROGRAM_DIR}/${program}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()

# The built data: linguistic data files and dictionaries, each with its check
# file (.sum), and inflection tables.
install(DIRECTORY ${VESK_BIN_DIR}/ DESTINATION ${VESK_INSTALL_PROGRAM_DIR}
        FILES_MATCHING PATTERN "*.dat" PATTERN "*.dic" PATTERN "*.NDH" PATTERN "*.grd"
                       PATTERN "*.sum"
                       PATTERN "Tables/*"
                       PATTERN "testdata" EXCLUDE PATTERN "fakecore*" EXCLUDE
                       PATTERN "User Dictionaries" EXCLUDE)

# The manual pages of the two commands.
install(FILES tools/translate/translate.1 tools/userdict/userdict.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The public header and the two it includes, at the paths it names them by.
install(FILES core/vesk.h DESTINATION ${VESK_INSTALL_INCLUDE_DIR})
install(FILES core/frame/vesk_api.h DESTINATION ${VESK_INSTALL_INCLUDE_DIR}/core/frame)
install(FILES platform/base.h platform/global_memory.h
        DESTINATION ${VESK_INSTALL_INCLUDE_DIR}/platform)

# vesk_paths.h: VESK_PROGRAM_DIR, the installed program folder, for callers
# that include vesk.h (written when installing, for the prefix installed to).
install(CODE "
  file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_INCLUDE_DIR}/vesk_paths.h\"
\"/* Written when vesk was installed: the folder of the core and its data. */
#ifndef VESK_PROGRAM_DIR
#define VESK_PROGRAM_DIR \\\"\${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_PROGRAM_DIR}\\\"
#endif
\")")

# pkg-config: vesk.pc names the prefix installed to, written when
# installing (cmake/VeskPkgConfig.cmake); a tree moved as a whole is found
# with pkg-config --define-prefix, which takes the prefix from the .pc
# file's own place.
set(VESK_INSTALLED_PREFIX "@VESK_INSTALLED_PREFIX@")
configure_file(cmake/vesk.pc.in ${CMAKE_BINARY_DIR}/vesk.pc.in @ONLY)
install(CODE "
  set(VESK_PC_TEMPLATE \"${CMAKE_BINARY_DIR}/vesk.pc.in\")
  set(VESK_PC_FOLDER \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/VeskPkgConfig.cmake\")")

# CMake: find_package(vesk) gives the imported targets vesk::vesk and
# vesk::platform, and VESK_PROGRAM_DIR, the folder of the data.
install(EXPORT veskTargets NAMESPACE vesk:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vesk)
configure_package_config_file(cmake/veskConfig.cmake.in ${CMAKE_BINARY_DIR}/veskConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vesk
                              PATH_VARS VESK_INSTALL_PROGRAM_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/veskConfigVersion.cmake
                                 VERSION ${VESK_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/veskConfig.cmake ${CMAKE_BINARY_DIR}/veskConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vesk)
