# The Windows program's resources. `./package` builds the Windows zip and installer, the Linux
# .deb (scripts/build-deb.sh) and the web bundle's zip into dist/.

if(WIN32)
  # A GUI-subsystem program (-mwindows): no console window opens beside the game.
  set_target_properties(trivane PROPERTIES WIN32_EXECUTABLE ON)
  # The icon that Explorer shows for trivane.exe.
  enable_language(RC)
  set(TRIVANE_RESOURCE_SCRIPT ${CMAKE_BINARY_DIR}/generated/trivane.rc)
  file(WRITE ${TRIVANE_RESOURCE_SCRIPT} "1 ICON \"${CMAKE_SOURCE_DIR}/packaging/windows/trivane.ico\"\n")
  target_sources(trivane PRIVATE ${TRIVANE_RESOURCE_SCRIPT})
endif()
