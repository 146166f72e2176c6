# The layering of the source folders, checked on every include:
#   app -> script, game -> engine -> platform; tools -> game
# Inside engine/ the floors point down too: engine/core's sub-folders in the
# order math, memory, string, io, thread, config; engine/files and
# engine/components on the core; engine/system on those; the device areas
# (graphics, animation, input, audio, ui, online) on all of them. A platform
# layer uses only itself and platform/os.
#
# At configure time the top level calls vorsk_check_layering on the source
# tree; `cmake -DROOT=<tree> -P cmake/Layering.cmake` checks any tree (the
# tests run it on a small tree that breaks the rules).

set(VORSK_CORE_FLOORS math memory string io thread config)
set(VORSK_DEVICE_AREAS graphics animation input audio ui online)

# The unit a path belongs to (app, script, tools/<tool>, game/<area>,
# engine/core/<floor>, engine/<area>, platform/<layer>), or "" outside them.
function(vorsk_layer_unit path out)
  set(_unit "")
  if(path MATCHES "^(app|script)/")
    set(_unit ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(engine/core/[^/]+)/")
    set(_unit ${CMAKE_MATCH_1})
  elseif(path MATCHES "^((tools|game|engine|platform)/[^/]+)/")
    set(_unit ${CMAKE_MATCH_1})
  endif()
  set(${out} "${_unit}" PARENT_SCOPE)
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
    list(FIND VORSK_DEVICE_AREAS ${CMAKE_MATCH_1} _device)
    if(_device GREATER_EQUAL 0 AND to MATCHES "^engine/")
      set(_ok TRUE)
    endif()
  elseif(from MATCHES "^game/")
    if(to MATCHES "^(game|engine)/")
      set(_ok TRUE)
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
