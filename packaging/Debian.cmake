# The Debian package: what Debian wants beside the installed files, and the control fields.

# The changelog goes out compressed like the manual pages, reproducibly.
configure_file(debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    COMMAND gzip -9nkf changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
add_custom_target(debianchangelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${EXAMTRAINER_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME examtrainer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Exam Trainer developers")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for the written theory exams of pilot licences")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Exam Trainer prepares pilot candidates for the written theory exams of their
licences. The candidate picks a category and a test; the trainer draws a fresh
multiple-choice test from its question bank and runs it as a timed exam,
grades it, and shows every question for review with its background text and
figures. The list of questions to revise can be printed.
.
The package holds the trainer, a small sample question bank,
examtrainer-bank, which builds data trees from a readable source, and
examtrainer-editor, where authors write the questions and tests and see each
question as the candidate will.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EXAMTRAINER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${EXAMTRAINER_HOMEPAGE}")
# The Qt libraries come from the programs' own links. The plugins Qt loads at run time, the X11
# platform plugin and the JPEG image plugin, ship in libqt6gui6 on Debian, which those links
# already name. What does not show there is the fonts the windows are laid out in (Arial
# through the metric-compatible Liberation fonts, Garamond through EB Garamond). Liberation Sans
# holds every letter of the six code pages a tree may be in, for the windows and the printed
# report alike; Garamond only ever shows the exam window's own English tutorial.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-ebgaramond")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
