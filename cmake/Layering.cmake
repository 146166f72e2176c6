# The layering of the source folders, checked on every include:
#   app -> script, game -> engine -> platform; tools -> game
# Each list below names floors bottom to top; a floor uses only itself and the
# floors below it.
#
# Inside engine/: engine/core's floors; engine/files and engine/components on
# the core; engine/system on those; the device areas on all of them, each on
# the areas below it in VORSK_DEVICE_AREAS.
# Inside game/: the floors of VORSK_GAME_FLOORS, on all of engine/ (a game
# folder not in the list sits above all of them, and no listed floor uses it).
# A platform layer uses only itself and platform/os.
#
# A sub-folder is its own floor where its folder's list names it (game/match
# and game/match/console are two floors; VORSK_GAME_ROOMS maps the folders of
# one floor to it); any other sub-folder belongs to its folder's floor.
# The floors of VORSK_GAME_APART stand beside the other floors of their
# folder: they use none of them and none of them uses one of these.
#
# At configure time the top level calls vorsk_check_layering on the source
# tree; `cmake -DROOT=<tree> -P cmake/Layering.cmake` checks any tree (the
# tests run it on small trees that break the rules).

cmake_policy(SET CMP0057 NEW)
set(VORSK_CORE_FLOORS math memory string io thread config)
set(VORSK_DEVICE_AREAS online input animation graphics audio ui)
# The game's input controller and sound manager are called by the match and
# read nothing of it, so they sit below it.
# The presentation's floors: the scene (the view and its scene objects) at the
# bottom, the cameras, unit models, styles, overlays and effects above it, the
# walls above the effects; the telemetry recorder apart. The action modes play
# the match by hand through the plan editor, the cameras and the HUD, on top.
set(VORSK_GAME_FLOORS input sound sim ai levelgen match match/diagnostics
    presentation/telemetry presentation/scene presentation/cameras presentation/models
    presentation/styles presentation/overlays presentation/effects presentation/walls
    campaign online ui frontend match/console match/modes)
set(VORSK_GAME_APART presentation/telemetry)
# Folders of game/ that are one floor: "folder=floor".
set(VORSK_GAME_ROOMS encounter=sim units=sim orders=sim)

# Includes that break the order and are still to be taken out. The source
# tree's check lets them pass; with VORSK_LAYERING_STRICT (the tests' trees)
# nothing does. Whole pairs of floors "from|to" where many includes remain:
set(VORSK_LAYERING_PENDING
  # The manager as a locator below it.
  game/sim|game/match game/ai|game/match game/levelgen|game/match
  # The world's tutorial and progress hooks.
  game/sim|game/campaign)
# and single includes "file|header"; every other include is checked.
set(VORSK_LAYERING_EXCEPTIONS
  # The planner's tutorial hooks.
  game/ai/CharonCellRating.cpp|game/campaign/TutorialManager.h
  game/ai/CharonSetUp.cpp|game/campaign/TutorialManager.h
  # The world reaching the front end.
  game/encounter/EncouterLoadSave.cpp|game/ui/DialogManager.h
  game/encounter/TurnArchive.cpp|game/online/MPGameList.h
  # The preferences showing the save spinner.
  game/campaign/QVLHJSaveGame.cpp|game/ui/DialogManager.h
  # The match calling the HUD and the campaign instead of telling a listener.
  game/match/ActiveTeamLoad.cpp|game/campaign/SpecialSkirmishList.h
  game/match/EncounterAdoption.cpp|game/campaign/TutorialManager.h
  game/match/MatchLifecycle.cpp|game/campaign/TutorialManager.h
  game/match/MatchLifecycle.cpp|game/ui/HUDManager.h
  game/match/TurnTransition.cpp|game/campaign/MissionManager.h
  game/match/TurnTransition.cpp|game/ui/HUDManager.h)

# The game floor of a folder below game/ (encounter -> sim,
# match/console -> match/console, ui/screens -> ui).
function(vorsk_game_floor folder out)
  set(_floor "")
  set(_rest ${folder})
  while(_rest)
    list(FIND VORSK_GAME_FLOORS ${_rest} _index)
    foreach(_room ${VORSK_GAME_ROOMS})
      if(_room MATCHES "^${_rest}=(.+)$")
        set(_floor ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(_floor)
      break()
    endif()
    if(_index GREATER_EQUAL 0)
      set(_floor ${_rest})
      break()
    endif()
    if(_rest MATCHES "^(.+)/[^/]+$")
      set(_rest ${CMAKE_MATCH_1})
    else()
      # A folder of game/ the list does not name is its own floor.
      set(_floor ${_rest})
      break()
    endif()
  endwhile()
  set(${out} ${_floor} PARENT_SCOPE)
endfunction()

# The unit a path belongs to (app, script, tools/<tool>, game/<floor>,
# engine/core/<floor>, engine/<area>, platform/<layer>), or "" outside them.
function(vorsk_layer_unit path out)
  set(_unit "")
  if(path MATCHES "^(app|script)/")
    set(_unit ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(engine/core/[^/]+)/")
    set(_unit ${CMAKE_MATCH_1})
  elseif(path MATCHES "^game/(.+)/[^/]+$")
    vorsk_game_floor(${CMAKE_MATCH_1} _floor)
    set(_unit game/${_floor})
  elseif(path MATCHES "^((tools|engine|platform)/[^/]+)/")
    set(_unit ${CMAKE_MATCH_1})
  endif()
  set(${out} "${_unit}" PARENT_SCOPE)
endfunction()

# Whether the floor "to" is below or the same as "from" in the list floors.
function(vorsk_floor_below from to floors out)
  list(FIND floors ${from} _from_index)
  list(FIND floors ${to} _to_index)
  list(LENGTH floors _count)
  if(_from_index LESS 0)
    set(_from_index ${_count})
  endif()
  if(_to_index LESS 0)
    set(_to_index ${_count})
  endif()
  if(from STREQUAL to OR _to_index LESS _from_index)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether the unit from may include headers of the unit to.
function(vorsk_layer_allows from to out)
  set(_ok FALSE)
  if(from STREQUAL to OR from STREQUAL "app")
    set(_ok TRUE)
  elseif(from MATCHES "^platform/")
    if(to STREQUAL "platform/os")
      set(_ok TRUE)
    endif()
  elseif(to MATCHES "^platform/")
    set(_ok TRUE)
  elseif(from MATCHES "^engine/core/(.+)$")
    set(_from_floor ${CMAKE_MATCH_1})
    if(to MATCHES "^engine/core/(.+)$")
      list(FIND VORSK_CORE_FLOORS ${_from_floor} _from_index)
      list(FIND VORSK_CORE_FLOORS ${CMAKE_MATCH_1} _to_index)
      if(_from_index GREATER_EQUAL 0 AND _to_index GREATER_EQUAL 0
         AND _to_index LESS _from_index)
        set(_ok TRUE)
      endif()
    endif()
  elseif(from MATCHES "^engine/(files|components)$")
    if(to MATCHES "^engine/core/")
      set(_ok TRUE)
    endif()
  elseif(from STREQUAL "engine/system")
    if(to MATCHES "^engine/(core/|files$|components$)")
      set(_ok TRUE)
    endif()
  elseif(from MATCHES "^engine/(.+)$")
    set(_from_area ${CMAKE_MATCH_1})
    list(FIND VORSK_DEVICE_AREAS ${_from_area} _device)
    if(_device GREATER_EQUAL 0 AND to MATCHES "^engine/(.+)$")
      set(_to_area ${CMAKE_MATCH_1})
      list(FIND VORSK_DEVICE_AREAS ${_to_area} _to_device)
      if(_to_device LESS 0)
        set(_ok TRUE)
      else()
        vorsk_floor_below(${_from_area} ${_to_area} "${VORSK_DEVICE_AREAS}" _ok)
      endif()
    endif()
  elseif(from MATCHES "^game/(.+)$")
    set(_from_floor ${CMAKE_MATCH_1})
    if(to MATCHES "^engine/")
      set(_ok TRUE)
    elseif(to MATCHES "^game/(.+)$")
      set(_to_floor ${CMAKE_MATCH_1})
      vorsk_floor_below(${_from_floor} ${_to_floor} "${VORSK_GAME_FLOORS}" _ok)
      foreach(_apart ${VORSK_GAME_APART})
        get_filename_component(_folder ${_apart} DIRECTORY)
        if(NOT _from_floor STREQUAL _to_floor
           AND (_from_floor STREQUAL _apart OR _to_floor STREQUAL _apart)
           AND _from_floor MATCHES "^${_folder}/" AND _to_floor MATCHES "^${_folder}/")
          set(_ok FALSE)
        endif()
      endforeach()
    endif()
  elseif(from STREQUAL "script")
    if(to MATCHES "^engine/")
      set(_ok TRUE)
    endif()
  elseif(from MATCHES "^tools/")
    # A tool that inspects the game's files reads them with the game's code.
    if(to MATCHES "^(game|engine)/")
      set(_ok TRUE)
    endif()
  endif()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()
# Fails with every include of the tree below root that breaks the layering.
function(vorsk_check_layering root)
  # Each source file is read once for both rules: the project includes its
  # layer may use and, outside platform/, no operating-system file header.
  file(GLOB_RECURSE _files RELATIVE ${root}
       ${root}/app/*.h ${root}/app/*.cpp ${root}/script/*.h ${root}/script/*.cpp
       ${root}/game/*.h ${root}/game/*.cpp ${root}/engine/*.h ${root}/engine/*.cpp
       ${root}/platform/*.h ${root}/platform/*.cpp ${root}/tools/*.h ${root}/tools/*.cpp
       ${root}/tests/*.h ${root}/tests/*.cpp ${root}/bench/*.h ${root}/bench/*.cpp)
  list(SORT _files)
  set(_broken "")
  set(_os_header "^[ \t]*#[ \t]*include[ \t]*<(unistd|dirent|fcntl|sys/stat|sys/mman)\\.h>")
  foreach(_file ${_files})
    file(STRINGS ${root}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    vorsk_layer_unit(${_file} _from)
    foreach(_line ${_includes})
      if(_line MATCHES "${_os_header}")
        if(NOT _file MATCHES "^platform/")
          string(STRIP "${_line}" _line)
          string(APPEND _broken "\n  ${_file}: ${_line} (only platform/ calls the operating system)")
        endif()
        continue()
      endif()
      if(_from STREQUAL "" OR NOT _line MATCHES "\"[^\"]+\"")
        continue()
      endif()
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" _header "${_line}")
      vorsk_layer_unit(${_header} _to)
      if(_to STREQUAL "")
        continue()
      endif()
      vorsk_layer_allows(${_from} ${_to} _ok)
      if(NOT _ok AND NOT VORSK_LAYERING_STRICT)
        if("${_from}|${_to}" IN_LIST VORSK_LAYERING_PENDING
           OR "${_file}|${_header}" IN_LIST VORSK_LAYERING_EXCEPTIONS)
          set(_ok TRUE)
        endif()
      endif()
      if(NOT _ok)
        string(APPEND _broken "\n  ${_file} includes ${_header} (${_from} may not use ${_to})")
      endif()
    endforeach()
  endforeach()
  if(_broken)
    message(FATAL_ERROR "Includes that break the layering of ARCHITECTURE.md:${_broken}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P Layering.cmake")
  endif()
  vorsk_check_layering(${ROOT})
endif()
