# One library per folder, and the layers they form.
#
# A library's headers are reached as "<folder>/<name>.h" by the library
# itself and by the targets that link it, and by no one else: the source
# tree is on no include path, only a folder per library in the build tree
# that holds links to that library's headers. An include of a folder that a
# target does not link therefore fails to compile.
#
# Each library belongs to a layer, and vesk_check_layers (called once every
# target is known) fails the configuration when a library links one of its
# own layer or above, or when the libraries of the platform layer link each
# other in a cycle:
#   0 platform   platform/*, probe/: the stand-ins for the system
#   1 settings   settings/, tools/vesk-reg/: the settings and the key tree
#   2 common     common/: what the bar and VeskMove share
#   3 bar layout bar/layout/: where the bar's items go
#   4 parts      the bar's components, dialogs and settings dialog; move/
#   5 programs   bar/main/: the bar's window, which composes the components
set(VESK_LAYER_platform 0)
set(VESK_LAYER_settings 1)
set(VESK_LAYER_common 2)
set(VESK_LAYER_bar_layout 3)
set(VESK_LAYER_parts 4)
set(VESK_LAYER_programs 5)

# vesk_stage_headers(TARGET SCOPE [FOLDER]): links the headers of FOLDER
# (the current source folder when not given) into TARGET's include folder
# and puts that folder on its include path with SCOPE (PUBLIC for a library,
# PRIVATE for a program or test).
function(vesk_stage_headers target scope)
  if(ARGC GREATER 2)
    set(source ${ARGV2})
  else()
    set(source ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${source})
  set(stage ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${stage}/${folder})
  file(MAKE_DIRECTORY ${stage}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${source}/*.h ${source}/*.def)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${stage}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${stage})
endfunction()

# vesk_library(NAME LAYER <layer> SOURCES <file>... [PUBLIC <target>...]
#              [PRIVATE <target>...])
# The static library of the current folder. Qt's moc runs on it.
function(vesk_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "SOURCES;PUBLIC;PRIVATE")
  if(NOT DEFINED VESK_LAYER_${arg_LAYER})
    message(FATAL_ERROR "${name}: no layer named '${arg_LAYER}'")
  endif()
  get_property(owner GLOBAL PROPERTY VESK_LIBRARY_OF_${CMAKE_CURRENT_SOURCE_DIR})
  if(owner)
    message(FATAL_ERROR "${name}: ${CMAKE_CURRENT_SOURCE_DIR} already has its library, ${owner}")
  endif()
  set_property(GLOBAL PROPERTY VESK_LIBRARY_OF_${CMAKE_CURRENT_SOURCE_DIR} ${name})
  add_library(${name} STATIC ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON VESK_LAYER ${VESK_LAYER_${arg_LAYER}})
  vesk_stage_headers(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  vesk_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VESK_LIBRARIES ${name})
endfunction()

# The direct dependencies of a library that are libraries of ours.
function(vesk_own_dependencies target out)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_property(ours GLOBAL PROPERTY VESK_LIBRARIES)
  set(result)
  foreach(link IN LISTS links)
    if(link IN_LIST ours)
      list(APPEND result ${link})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Fails on a path from `target` back to one of `path`.
function(vesk_find_cycle target path)
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " shown)
    message(FATAL_ERROR "The libraries link in a cycle: ${shown}")
  endif()
  list(APPEND path ${target})
  vesk_own_dependencies(${target} dependencies)
  foreach(dependency IN LISTS dependencies)
    vesk_find_cycle(${dependency} "${path}")
  endforeach()
endfunction()

function(vesk_check_layers)
  get_property(libraries GLOBAL PROPERTY VESK_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(layer ${library} VESK_LAYER)
    vesk_own_dependencies(${library} dependencies)
    foreach(dependency IN LISTS dependencies)
      get_target_property(below ${dependency} VESK_LAYER)
      if(below GREATER layer OR (below EQUAL layer AND NOT layer EQUAL VESK_LAYER_platform))
        message(FATAL_ERROR "${library} (layer ${layer}) may not link ${dependency} (layer ${below}): "
                            "a library uses only the layers below its own")
      endif()
    endforeach()
    vesk_find_cycle(${library} "")
  endforeach()
endfunction()
