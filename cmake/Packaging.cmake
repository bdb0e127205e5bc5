# Installable packages: the Windows program's resources and the Linux .deb (CPack). `./package`
# builds both and the web bundle's zip into dist/.
# The project version (project() in CMakeLists.txt), which the trial log also records.
set(TRIVANE_VERSION ${PROJECT_VERSION})

if(WIN32)
  # A GUI-subsystem program (-mwindows): no console window opens beside the game.
  set_target_properties(trivane PROPERTIES WIN32_EXECUTABLE ON)
  # The icon that Explorer shows for trivane.exe.
  enable_language(RC)
  set(TRIVANE_RESOURCE_SCRIPT ${CMAKE_BINARY_DIR}/generated/trivane.rc)
  file(WRITE ${TRIVANE_RESOURCE_SCRIPT} "1 ICON \"${CMAKE_SOURCE_DIR}/packaging/windows/trivane.ico\"\n")
  target_sources(trivane PRIVATE ${TRIVANE_RESOURCE_SCRIPT})
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT EMSCRIPTEN)
  # The program finds its assets beside itself, so it is installed with them in a directory of
  # its own; /usr/bin holds links to it (the program resolves them to its real place). That
  # directory cannot be written by a user, so the logs go to the user's data directory.
  set(TRIVANE_INSTALL_DIR lib/trivane)
  install(TARGETS trivane trivane-report RUNTIME DESTINATION ${TRIVANE_INSTALL_DIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TRIVANE_INSTALL_DIR}/assets)
  install(FILES ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md DESTINATION ${TRIVANE_INSTALL_DIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/bin)
  foreach(program trivane trivane-report)
    file(CREATE_LINK ../${TRIVANE_INSTALL_DIR}/${program} ${CMAKE_BINARY_DIR}/packaging/bin/${program} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/bin/${program} DESTINATION bin)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/trivane.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/trivane.png DESTINATION share/icons/hicolor/256x256/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/trivane.svg DESTINATION share/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/copyright DESTINATION share/doc/trivane)

  # `cpack` builds only what it installs (./package builds those targets first), not the tests
  # and benchmarks of the same build tree.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME trivane)
  set(CPACK_PACKAGE_VERSION ${TRIVANE_VERSION})
  set(CPACK_PACKAGE_VENDOR "Trivane")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rule-switching card-sorting trainer for older adults (Korean)")
  set(CPACK_PACKAGE_DESCRIPTION
      "A card described by a colour, a shape and a count is put on one of four piles; the hidden\nrule is found from the right/wrong messages alone and changes without warning.\n20 levels, 237 trials, no time limit. All texts are Korean.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(TRIVANE_PACKAGE_MAINTAINER "Trivane maintainers <trivane@localhost>"
      CACHE STRING "Maintainer field of the .deb")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TRIVANE_PACKAGE_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # dpkg-shlibdeps finds the Debian packages of the shared libraries the programs link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A built-in Korean font covers the game's texts; an installed one is preferred when present.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
  include(CPack)
endif()
