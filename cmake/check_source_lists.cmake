# The source list check: every source file (.cc) of the tree is listed in exactly one
# CMakeLists.txt, and every .cc a CMakeLists.txt lists exists. Run as
#   cmake -DROOT=<project root> -P check_source_lists.cmake
# Build folders (build*/), .git and the check's own fixtures (cmake/testing/) are left out.
# Fails with one line per offence.
cmake_minimum_required(VERSION 3.20)

set(left_out "^(build[^/]*|\\.git|cmake/testing)/")

# Sets `out` to the files of the tree that match `pattern`, as paths from ROOT.
function(tree_files pattern out)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${pattern})
  list(FILTER found EXCLUDE REGEX "${left_out}")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets `out` to the .cc files that the CMakeLists.txt `list_file` names, as paths from ROOT,
# each once; a .cc named through a variable other than CMAKE_CURRENT_SOURCE_DIR is kept as it
# is written, so that it is reported.
function(listed_sources list_file out)
  get_filename_component(dir ${list_file} DIRECTORY)
  file(STRINGS ${ROOT}/${list_file} lines)
  set(sources "")
  foreach(line IN LISTS lines)
    # Comments and quoted texts with blanks (messages, expected output) name no sources.
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(REGEX REPLACE "\"[^\"]* [^\"]*\"" "" line "${line}")
    string(REGEX MATCHALL "[^ \t()\"]+\\.cc" names "${line}")
    foreach(name IN LISTS names)
      string(REPLACE "\${CMAKE_CURRENT_SOURCE_DIR}/" "" name "${name}")
      if(NOT name MATCHES "\\$\\{")
        cmake_path(APPEND dir ${name} OUTPUT_VARIABLE name)
        cmake_path(NORMAL_PATH name)
      endif()
      list(APPEND sources ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()

tree_files("*.cc" sources)
tree_files("CMakeLists.txt" list_files)
set(offences "")
foreach(list_file IN LISTS list_files)
  listed_sources(${list_file} named)
  foreach(source IN LISTS named)
    if(source MATCHES "\\$\\{")
      string(APPEND offences "${list_file} names ${source} through a variable: list it by its path\n")
    elseif(NOT EXISTS ${ROOT}/${source})
      string(APPEND offences "${list_file} lists ${source}, which does not exist\n")
    else()
      list(APPEND lists_of_${source} ${list_file})
    endif()
  endforeach()
endforeach()
foreach(source IN LISTS sources)
  list(LENGTH lists_of_${source} count)
  if(count EQUAL 0)
    string(APPEND offences "${source} is listed in no CMakeLists.txt\n")
  elseif(count GREATER 1)
    list(JOIN lists_of_${source} " and " where)
    string(APPEND offences "${source} is listed in ${where}\n")
  endif()
endforeach()

if(offences)
  message("${offences}")
  message(FATAL_ERROR "Source lists broken, see above")
endif()
list(LENGTH sources count)
message(STATUS "Each of the ${count} source files is listed in exactly one CMakeLists.txt")
