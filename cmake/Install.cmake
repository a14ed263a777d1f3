# Installing what app/ does not install itself: the batch command beside the program in bin/
# (where the picture room puts BKGND.BMP, which the program reads beside its own executable),
# and a desktop entry with its icon so the program shows in a desktop's menu. Included once from
# app/CMakeLists.txt; the rules are made at the end of the configuration, when every program's
# target is known.
function(tarnwick_install_rules)
  include(GNUInstallDirs)
  install(TARGETS tarnwick-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/app/tarnwick.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The icon the entry names (Icon=tarnwick), where icon themes look: a fixed size and a scalable one.
  install(FILES ${PROJECT_SOURCE_DIR}/app/icons/tarnwick-48.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME tarnwick.png)
  install(FILES ${PROJECT_SOURCE_DIR}/app/icons/tarnwick.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tarnwick_install_rules)
