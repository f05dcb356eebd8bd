# What `cmake --install` puts on a Linux desktop: the game, its desktop entry, icons, AppStream
# metadata and man page, with the tests that check them. Included at the end of the top-level
# CMakeLists.txt, after the gravelorn target has been defined.
#
# The tests use desktop-file-validate (Debian package desktop-file-utils), appstreamcli
# (appstream) and groff (groff-base); a missing tool gives a configure warning and a skipped
# test, not a failure.

include(GNUInstallDirs)

get_filename_component(GRAVELORN_DATA_DIR "${CMAKE_CURRENT_LIST_DIR}/../data" ABSOLUTE)
set(GRAVELORN_METAINFO io.github.gravelorn.Gravelorn.metainfo.xml)
set(GRAVELORN_ICON_SIZES 16 24 32 48 64 128 256)

# The data files go in their own component so that the install test can still check them in a
# build tree where the game itself has not been built.
install(TARGETS gravelorn gravelorn-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${GRAVELORN_DATA_DIR}/gravelorn.desktop" "${GRAVELORN_DATA_DIR}/gravelorn-edit.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT data)
install(DIRECTORY "${GRAVELORN_DATA_DIR}/icons/hicolor"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT data
  FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES "${GRAVELORN_DATA_DIR}/${GRAVELORN_METAINFO}"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT data)
install(FILES "${GRAVELORN_DATA_DIR}/gravelorn.6" "${GRAVELORN_DATA_DIR}/gravelorn-edit.6"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
# Recordings (*.gravelorn-replay) as a type of their own, which the desktop entry opens.
install(FILES "${GRAVELORN_DATA_DIR}/gravelorn-replay.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT data)

if(NOT (GRAVELORN_TESTS OR BUILD_TESTING))
  return()
endif()
enable_testing()

# A test that only says why it cannot run; CTest lists it as skipped.
function(gravelorn_skipped_test name why)
  add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}" -E echo "SKIPPED: ${why}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:" LABELS install)
  message(WARNING "${name} will be skipped: ${why}")
endfunction()

find_program(GRAVELORN_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(GRAVELORN_APPSTREAMCLI appstreamcli)
find_program(GRAVELORN_GROFF groff)
find_program(GRAVELORN_XMLLINT xmllint)
find_program(GRAVELORN_UPDATE_MIME_DATABASE update-mime-database)

if(GRAVELORN_DESKTOP_FILE_VALIDATE)
  add_test(NAME install_desktop_entry_valid
    COMMAND "${GRAVELORN_DESKTOP_FILE_VALIDATE}" "${GRAVELORN_DATA_DIR}/gravelorn.desktop"
            "${GRAVELORN_DATA_DIR}/gravelorn-edit.desktop")
  # It exits 0 on warnings and hints, but a hint such as "does not contain a registered main
  # category" means the game would be missing from the desktop's Games menu.
  set_tests_properties(install_desktop_entry_valid PROPERTIES
    FAIL_REGULAR_EXPRESSION ": (error|warning|hint): " LABELS install)
else()
  gravelorn_skipped_test(install_desktop_entry_valid
    "desktop-file-validate not found (Debian package desktop-file-utils)")
endif()

if(GRAVELORN_APPSTREAMCLI)
  add_test(NAME install_metainfo_valid
    COMMAND "${GRAVELORN_APPSTREAMCLI}" validate --no-net --explain
            "${GRAVELORN_DATA_DIR}/${GRAVELORN_METAINFO}")
  set_tests_properties(install_metainfo_valid PROPERTIES LABELS install)
else()
  gravelorn_skipped_test(install_metainfo_valid "appstreamcli not found (Debian package appstream)")
endif()

if(GRAVELORN_GROFF)
  # -z: format without output, so anything printed is a warning.
  add_test(NAME install_man_page_clean
    COMMAND "${GRAVELORN_GROFF}" -man -Tutf8 -ww -z "${GRAVELORN_DATA_DIR}/gravelorn.6"
            "${GRAVELORN_DATA_DIR}/gravelorn-edit.6")
  set_tests_properties(install_man_page_clean PROPERTIES
    FAIL_REGULAR_EXPRESSION "." LABELS install)
else()
  gravelorn_skipped_test(install_man_page_clean "groff not found (Debian package groff-base)")
endif()

if(GRAVELORN_XMLLINT)
  add_test(NAME install_mime_type_well_formed
    COMMAND "${GRAVELORN_XMLLINT}" --noout "${GRAVELORN_DATA_DIR}/gravelorn-replay.xml")
  set_tests_properties(install_mime_type_well_formed PROPERTIES LABELS install)
else()
  gravelorn_skipped_test(install_mime_type_well_formed "xmllint not found (Debian package libxml2-utils)")
endif()
if(GRAVELORN_UPDATE_MIME_DATABASE)
  add_test(NAME install_mime_type_valid
    COMMAND "${CMAKE_COMMAND}" "-DUPDATE_MIME_DATABASE=${GRAVELORN_UPDATE_MIME_DATABASE}"
            "-DXML=${GRAVELORN_DATA_DIR}/gravelorn-replay.xml" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/mime-check"
            -P "${CMAKE_CURRENT_LIST_DIR}/check_mime.cmake")
  set_tests_properties(install_mime_type_valid PROPERTIES LABELS install)
else()
  gravelorn_skipped_test(install_mime_type_valid "update-mime-database not found (Debian package shared-mime-info)")
endif()

# Installs the build tree under a scratch DESTDIR and checks that every file is where a desktop
# looks for it; with appstreamcli, also that the metadata, desktop entry and icons agree.
set(_expected
  "${CMAKE_INSTALL_FULL_DATADIR}/applications/gravelorn.desktop"
  "${CMAKE_INSTALL_FULL_DATADIR}/applications/gravelorn-edit.desktop"
  "${CMAKE_INSTALL_FULL_MANDIR}/man6/gravelorn-edit.6"
  "${CMAKE_INSTALL_FULL_DATADIR}/metainfo/${GRAVELORN_METAINFO}"
  "${CMAKE_INSTALL_FULL_MANDIR}/man6/gravelorn.6"
  "${CMAKE_INSTALL_FULL_DATADIR}/mime/packages/gravelorn-replay.xml")
foreach(size ${GRAVELORN_ICON_SIZES})
  list(APPEND _expected "${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/${size}x${size}/apps/gravelorn.png")
endforeach()
list(JOIN _expected "|" _expected)
set(_game_args "-DGAME_BUILT=$<TARGET_FILE:gravelorn>"
               "-DGAME_INSTALLED=${CMAKE_INSTALL_FULL_BINDIR}/$<TARGET_FILE_NAME:gravelorn>")
add_test(NAME install_tree_complete
  COMMAND "${CMAKE_COMMAND}"
          "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
          "-DCONFIG=$<CONFIG>"
          "-DDESTDIR=${CMAKE_CURRENT_BINARY_DIR}/install-check"
          "-DPREFIX=${CMAKE_INSTALL_PREFIX}"
          "-DEXPECTED=${_expected}"
          ${_game_args}
          "-DAPPSTREAMCLI=${GRAVELORN_APPSTREAMCLI}"
          -P "${CMAKE_CURRENT_LIST_DIR}/check_install.cmake")
set_tests_properties(install_tree_complete PROPERTIES LABELS install)
unset(_expected)
unset(_game_args)

# The committed icons must be what tools/art/make_icons.py draws today.
if(NOT GRAVELORN_ART_PYTHON)
  set(GRAVELORN_ART_PYTHON /usr/bin/python3)
endif()
add_test(NAME art_icons_reproducible
  COMMAND "${CMAKE_COMMAND}"
          "-DPYTHON=${GRAVELORN_ART_PYTHON}"
          "-DTOOL=${CMAKE_CURRENT_LIST_DIR}/../tools/art/make_icons.py"
          "-DICONS=${GRAVELORN_DATA_DIR}/icons"
          "-DOUT=${CMAKE_CURRENT_BINARY_DIR}/regenerated-icons"
          -P "${CMAKE_CURRENT_LIST_DIR}/compare_icons.cmake")
set_tests_properties(art_icons_reproducible PROPERTIES LABELS "art;install")
