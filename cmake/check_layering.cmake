# The layering check. Every quoted include of a target's code names a file of the same target
# or of a target it links itself; no folders include each other in a circle, however long; and
# no targets do. Run as
#   cmake -DMAP=<target map> -DROOT=<project root> [-DLAYERED_FOLDERS=<a,b>] -P check_layering.cmake
# where the map is the one cmake/target_map.cmake writes. Fails with one line per offence.
cmake_minimum_required(VERSION 3.20)

# Folders whose targets lie at different levels, so that each target counts as a folder of its
# own in the folder circle test. The layout puts two levels into screen/ (the screen model, on
# which netlib's framed windows draw, and the main screen, drawn with those windows) and into
# errors/ (RunError and the stops, which every module raises, and the error window, drawn on
# the screen model with netlib). Every other folder is one unit.
if(DEFINED LAYERED_FOLDERS)
  string(REPLACE "," ";" layered_folders "${LAYERED_FOLDERS}")
else()
  set(layered_folders screen errors)
endif()

# The unit that `path`, a file of `target`, counts in for the folder circle test: its folder,
# or "folder/target" in a layered folder; "" for a file at the top.
function(unit_of path target out)
  set(unit "")
  if(path MATCHES "^([^/]+)/")
    set(unit ${CMAKE_MATCH_1})
    if(unit IN_LIST layered_folders)
      set(unit ${unit}/${target})
    endif()
  endif()
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

# Sets `out` to the nodes that `node` reaches through the edges in the lists
# edges_<graph>_<node>, itself among them only when it lies on a circle.
function(reach_of graph node out)
  set(reached "")
  set(queue ${edges_${graph}_${node}})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND queue ${edges_${graph}_${next}})
    endif()
  endwhile()
  set(${out} "${reached}" PARENT_SCOPE)
endfunction()

# Appends to `offences` one line for each circle among `nodes`, whose edges are in the lists
# edges_<graph>_<node>: each set of nodes that reach one another. `what` names the nodes in
# the line; a node "folder/target" is shown as "folder (target)".
function(find_circles graph nodes what)
  foreach(node IN LISTS nodes)
    reach_of(${graph} ${node} reach_${node})
  endforeach()
  set(placed "")
  foreach(node IN LISTS nodes)
    if(node IN_LIST placed OR NOT node IN_LIST reach_${node})
      continue()
    endif()
    set(circle "")
    foreach(other IN LISTS nodes)
      if(other IN_LIST reach_${node} AND node IN_LIST reach_${other})
        list(APPEND circle ${other})
      endif()
    endforeach()
    list(APPEND placed ${circle})
    list(SORT circle)
    list(TRANSFORM circle REPLACE "^([^/]+)/(.+)$" "\\1 (\\2)")
    list(JOIN circle ", " circle_text)
    string(APPEND offences "the ${what} ${circle_text} include each other in a circle\n")
  endforeach()
  set(offences "${offences}" PARENT_SCOPE)
endfunction()

file(STRINGS ${MAP} map_lines)
set(targets "")
foreach(line IN LISTS map_lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 kind)
  list(GET fields 1 target)
  list(GET fields 2 value)
  list(APPEND targets ${target})
  if(kind STREQUAL "link")
    list(APPEND links_of_${target} ${value})
  else()
    list(APPEND files_of_${target} ${value})
    list(APPEND owners_of_${value} ${target})
    # A header belongs to the target that compiles the source file of the same name.
    if(value MATCHES "\\.cc$")
      string(REGEX REPLACE "\\.cc$" ".h" header ${value})
      if(EXISTS ${ROOT}/${header})
        list(APPEND files_of_${target} ${header})
        list(APPEND owners_of_${header} ${target})
      endif()
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES targets)

# Links: every include is reached through the including target's own links. Each include also
# draws an edge from the including unit to the included one, and from the including target to
# the target that owns the included file, for the circle tests.
set(offences "")
set(units "")
foreach(target IN LISTS targets)
  set(files ${files_of_${target}})
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    if(NOT EXISTS ${ROOT}/${file})
      continue()
    endif()
    unit_of(${file} ${target} from)
    file(STRINGS ${ROOT}/${file} include_lines REGEX "^#include \"")
    foreach(include_line IN LISTS include_lines)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${include_line}")
      set(owners ${owners_of_${included}})
      foreach(owner IN LISTS owners)
        unit_of(${included} ${owner} to)
        if(from AND to AND NOT from STREQUAL to)
          list(APPEND units ${from} ${to})
          list(APPEND edges_folders_${from} ${to})
        endif()
      endforeach()
      # A file of the target's own is no edge, even when another target compiles it too.
      if(NOT target IN_LIST owners)
        list(APPEND edges_targets_${target} ${owners})
      endif()
      if(NOT owners)
        string(APPEND offences "${file} includes ${included}, which belongs to no target\n")
        continue()
      endif()
      set(reached FALSE)
      foreach(owner IN LISTS owners)
        if(owner STREQUAL target OR owner IN_LIST links_of_${target})
          set(reached TRUE)
        endif()
      endforeach()
      if(NOT reached)
        list(JOIN owners " or " owner_text)
        string(APPEND offences
               "${file} includes ${included} of ${owner_text}, which ${target} does not link\n")
      endif()
    endforeach()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES units)
find_circles(folders "${units}" folders)
find_circles(targets "${targets}" targets)

if(offences)
  message("${offences}")
  message(FATAL_ERROR "Layering broken, see above")
endif()
message(STATUS "Every include of every target is its own or of a target it links")
