# For the Windows build, where most of the time goes into parsing the same headers again and
# again: precompiled headers for the libraries with several sources (the Qt Widgets headers
# for the window libraries, the standard library for the rest; the test executables have too
# few sources to gain from it), and, with CMAKE_UNITY_BUILD, unity sources except in the
# targets below, whose files each keep a helper of the same name in an anonymous namespace.
set(pennyvale_unity_excluded pv_import pv_chart pv_symbols chart_tests reports_tests)
set(pennyvale_qt_precompiled
  <algorithm> <functional> <memory> <string> <vector>
  <QApplication> <QComboBox> <QDialog> <QDialogButtonBox> <QHeaderView> <QLabel> <QLineEdit>
  <QMessageBox> <QPainter> <QPushButton> <QVBoxLayout> <QWidget>)
set(pennyvale_std_precompiled
  <algorithm> <cmath> <functional> <map> <memory> <optional> <string> <string_view> <vector>)

function(pennyvale_precompile_folder folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target IN_LIST pennyvale_unity_excluded)
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(NOT type STREQUAL "STATIC_LIBRARY" OR count LESS 4 OR NOT target MATCHES "^pv_")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if("Qt6::Widgets" IN_LIST links)
      target_precompile_headers(${target} PRIVATE ${pennyvale_qt_precompiled})
    else()
      target_precompile_headers(${target} PRIVATE ${pennyvale_std_precompiled})
    endif()
  endforeach()
  get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    pennyvale_precompile_folder("${child}")
  endforeach()
endfunction()

pennyvale_precompile_folder("${PROJECT_SOURCE_DIR}")
