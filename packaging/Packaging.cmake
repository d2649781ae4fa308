# How inkan is installed and packaged: the program, its desktop entry, its icon in the sizes
# of the icon theme, its manual pages, its AppStream metadata, licence and changelog, laid out
# under CMAKE_INSTALL_PREFIX (and DESTDIR) by `cmake --install`, and the Debian package that
# `cpack -G DEB` makes from the same layout.
# Included from the top-level CMakeLists.txt after the program's targets.

set(INKAN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(INKAN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The icons are drawn by the same code as the window's icon, by a small tool run at build time.
add_executable(inkan_icons ${INKAN_PACKAGING_DIR}/icon_export.cpp)
target_link_libraries(inkan_icons PRIVATE inkan_app)
# The sanitized tree installs nothing.
if(INKAN_SANITIZE)
  set_target_properties(inkan_icons PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

set(inkan_icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
set(inkan_icon_files)
foreach(size IN LISTS INKAN_ICON_SIZES)
  list(APPEND inkan_icon_files ${inkan_icon_root}/${size}x${size}/apps/inkan.png)
endforeach()
add_custom_command(
  OUTPUT ${inkan_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:inkan_icons> ${inkan_icon_root} ${INKAN_ICON_SIZES}
  DEPENDS inkan_icons
  COMMENT "Drawing the program's icons"
  VERBATIM)

# The manual page, with the version filled in and compressed as Debian wants it (-n: no name
# or time stamp, so the same page gives the same bytes).
configure_file(${INKAN_PACKAGING_DIR}/inkan.1 ${CMAKE_BINARY_DIR}/man/inkan.1 @ONLY)
set(inkan_man_page ${CMAKE_BINARY_DIR}/man/inkan.1.gz)
add_custom_command(
  OUTPUT ${inkan_man_page}
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/inkan.1
  DEPENDS ${CMAKE_BINARY_DIR}/man/inkan.1
  COMMENT "Compressing the manual page"
  VERBATIM)

# The Japanese manual page (man -L ja inkan): the same, with the places marked where troff may
# break a line of Japanese text.
find_package(Perl REQUIRED)
configure_file(${INKAN_PACKAGING_DIR}/inkan.ja.1 ${CMAKE_BINARY_DIR}/man/ja/inkan.1.in @ONLY)
set(inkan_ja_man_page ${CMAKE_BINARY_DIR}/man/ja/inkan.1.gz)
add_custom_command(
  OUTPUT ${inkan_ja_man_page}
  COMMAND ${PERL_EXECUTABLE} ${INKAN_PACKAGING_DIR}/ja-line-breaks.pl
          < ${CMAKE_BINARY_DIR}/man/ja/inkan.1.in > ${CMAKE_BINARY_DIR}/man/ja/inkan.1
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/ja/inkan.1
  DEPENDS ${CMAKE_BINARY_DIR}/man/ja/inkan.1.in ${INKAN_PACKAGING_DIR}/ja-line-breaks.pl
  COMMENT "Marking the line breaks of the Japanese manual page and compressing it"
  VERBATIM)

# What software centres show (AppStream): its id is the home page's domain reversed, and its
# screenshot is found on the home page. The release's date is that of changelog.Debian's entry.
set(INKAN_HOMEPAGE "https://example.org/inkan"
    CACHE STRING "The program's home page, which holds the screenshot software centres show")
set(INKAN_APPSTREAM_ID "org.example.inkan"
    CACHE STRING "The AppStream component id: the home page's domain reversed, and the name")
set(INKAN_RELEASE_DATE 2026-12-17)
set(inkan_metainfo ${CMAKE_BINARY_DIR}/metainfo/${INKAN_APPSTREAM_ID}.metainfo.xml)
configure_file(${INKAN_PACKAGING_DIR}/inkan.metainfo.xml ${inkan_metainfo} @ONLY)

# Debian's changelog of the package, compressed as Debian wants it.
set(inkan_changelog ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${inkan_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${INKAN_PACKAGING_DIR}/changelog.Debian
          ${CMAKE_BINARY_DIR}/doc/changelog.Debian
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog.Debian
  DEPENDS ${INKAN_PACKAGING_DIR}/changelog.Debian
  COMMENT "Compressing the package's changelog"
  VERBATIM)

# Made with every build, but not in the sanitized tree, which installs and packages nothing.
if(INKAN_SANITIZE)
  set(inkan_install_files_when)
else()
  set(inkan_install_files_when ALL)
endif()
add_custom_target(inkan_install_files ${inkan_install_files_when}
                  DEPENDS ${inkan_icon_files} ${inkan_man_page} ${inkan_ja_man_page}
                          ${inkan_changelog})

install(TARGETS inkan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF parts, which the program loads from there when it first needs them (app/CMakeLists.txt).
install(TARGETS inkan_pdf LIBRARY DESTINATION ${INKAN_PDF_LIBRARY_DIR})
install(FILES ${INKAN_PACKAGING_DIR}/inkan.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS INKAN_ICON_SIZES)
  install(FILES ${inkan_icon_root}/${size}x${size}/apps/inkan.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${inkan_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${inkan_ja_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${inkan_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licence (GPL-3.0-or-later, in Debian's machine-readable form) and the package's changelog.
install(FILES ${INKAN_PACKAGING_DIR}/copyright ${inkan_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/inkan)
# What Debian's checker is told about the package (it is not uploaded to Debian).
install(FILES ${INKAN_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME inkan)

# The Debian package. Its dependencies are those that dpkg-shlibdeps finds for the program's
# libraries, plus what the program loads at run time without linking it: the fonts that the
# seal and the windows are drawn with, Qt's platform plugins (xcb for the window, offscreen for
# the command line) and Qt's Japanese texts.
set(INKAN_PACKAGE_MAINTAINER "inkan developers <inkan@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inkan)
set(CPACK_PACKAGE_VENDOR "inkan developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make pictures of personal seals from Japanese surnames")
set(CPACK_PACKAGE_DESCRIPTION
    "inkan turns a Japanese surname into the picture of a personal seal (inkan):
the name written from top to bottom in red brush script inside a red oval,
90 pixels high or drawn at any size for print, in red, vermilion or any ink,
saved as PNG (also with a transparent ground), JPEG, BMP, SVG or PDF.
.
Its window, in Japanese, makes one seal at a time or one per line of a name
list, and stamps the seal onto the pages of a PDF at its true size, as an
incremental update that leaves the document and its signatures intact. The
command line makes the same files for names or a whole list from a script,
and stamps PDFs, without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${INKAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-kouzan-mouhitsu, fonts-ipafont-mincho, \
fonts-ipafont-gothic, fonts-ipaexfont-gothic, fonts-ipamj-mincho, fonts-klee")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/build-fuzz/" "/\\\\.git")
include(CPack)
