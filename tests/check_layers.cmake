# The layers of src/ and the includes between them. Every source under SOURCE_DIR belongs to a
# folder of the table below (src/<folder>/, or src/ui/<folder>/ for the window layer); a project
# include "<folder>/<file>" is allowed only into the folder itself and into the folders its row
# names. Qt headers are allowed in the window layer and the programs only. A failure names the
# file and the include.
#
#   cmake -DSOURCE_DIR=<src> -DCXX=<compiler> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

# Building blocks: no folder below them.
set(may.core "")
set(may.platform core)
set(blocks core platform)

# Subsystems: the building blocks and the subsystems they build on, never the owner above.
set(may.receive ${blocks})
set(may.demo ${blocks})
set(may.ports ${blocks} receive demo logfiles)
set(may.send ${blocks} receive ports)
set(may.logfiles ${blocks} receive)
set(may.config ${blocks} receive ports)
set(may.emulator ${blocks} receive ports send config)
set(may.parsers ${blocks} config logfiles)
set(may.tools ${blocks})
set(may.cmdlist ${blocks} receive ports send)
set(may.packettools ${blocks} receive ports send logfiles)
set(may.charts ${blocks} config parsers)
set(subsystems receive demo ports send logfiles config emulator parsers charts tools cmdlist
    packettools)

# The owner of it all (MainTerminal, SettingsSession), and the macros, which act through the
# settings session.
set(may.terminal ${blocks} ${subsystems})
set(may.macros ${blocks} ${subsystems} terminal)
set(core_folders ${blocks} ${subsystems} terminal macros)

# The window layer mirrors the core's folders: ui/<folder> shows what <folder> holds. Every
# window panel may use the whole core and ui/widgets (what every window shares), and the
# panels of the folders its core folder builds on (ui/send may use ui/receive as send may use
# receive). ui/terminal, the main window and the parts that place the panels in it, is the
# top of the window layer: no panel reaches up into it.
set(may.ui/widgets ${core_folders})
set(ui_panels ui/widgets)
foreach(folder IN ITEMS ports receive send logfiles config emulator parsers charts tools cmdlist
                       packettools macros)
  set(may.ui/${folder} ${core_folders} ui/widgets)
  foreach(below IN LISTS may.${folder})
    list(APPEND may.ui/${folder} ui/${below})
  endforeach()
  list(REMOVE_ITEM may.ui/${folder} ui/terminal)
  list(APPEND ui_panels ui/${folder})
endforeach()
set(may.ui/terminal ${core_folders} ${ui_panels})

# The programs: lorvex-cli over the core, lorvex over the main window.
set(may.app ${core_folders} ${ui_panels} ui/terminal)

set(qt_allowed ${ui_panels} ui/terminal app)

# The folder a path below SOURCE_DIR belongs to: "send" for send/x.h, "ui/send" for ui/send/x.h.
function(folder_of path out)
  string(REGEX MATCH "^ui/[^/]+/" ui_folder "${path}")
  if(ui_folder)
    string(REGEX REPLACE "/$" "" folder "${ui_folder}")
  else()
    string(REGEX MATCH "^[^/]+/" top "${path}")
    string(REGEX REPLACE "/$" "" folder "${top}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(failures "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(file IN LISTS sources)
  folder_of("${file}" from)
  if(NOT DEFINED may.${from})
    list(APPEND failures "src/${file}: its folder '${from}' is not in the layer table")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[\"<][^\">]+[\">]" target "${line}")
    if(target MATCHES "^<Q")
      if(NOT from IN_LIST qt_allowed)
        list(APPEND failures "src/${file}: includes ${target}: no Qt in the core folder '${from}'")
      endif()
      continue()
    endif()
    if(NOT target MATCHES "^\"([^\"]+)\"$")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(NOT path MATCHES "/")
      list(APPEND failures "src/${file}: includes \"${path}\" without its folder")
      continue()
    endif()
    folder_of("${path}" to)
    if(to STREQUAL from OR to IN_LIST may.${from})
      continue()
    endif()
    string(REPLACE ";" " " allowed "${may.${from}}")
    list(APPEND failures
         "src/${file}: includes \"${path}\": '${from}' may include only: ${allowed}")
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  string(REPLACE ";" "\n  " lines "${failures}")
  message(FATAL_ERROR "${count} include(s) against the layer table:\n  ${lines}\n")
endif()

# The core is built without Qt on its include path: a widget header must not compile with it.
if(CXX)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/widget_probe.cpp)
  file(WRITE ${probe} "#include <QWidget>\nint main() { return 0; }\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${probe}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a widget header compiles with the core's include path")
  endif()
endif()
message(STATUS "every include follows the layer table")
