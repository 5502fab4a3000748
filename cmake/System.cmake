# The system's own code: one static library per floor (cmake/Floors.txt), each linking the
# floor below it, so the link order is the floor order. scripts/check-floors runs before
# any of them compiles and fails the build on an include that goes up a floor.
#
# Types register themselves with the type registry from static initialisers, and many are
# only ever created by name, so the libraries are linked whole: otherwise the linker drops
# a source file that nothing references by symbol.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Floors.txt floor_lines REGEX "^[a-z]")
set(QV_FLOORS)
set(floor_prefixes)
foreach(line IN LISTS floor_lines)
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words floor)
  list(APPEND QV_FLOORS ${floor})
  foreach(prefix IN LISTS words)
    list(APPEND floor_prefixes "${prefix}=${floor}")
  endforeach()
endforeach()

# A source's floor: the one of the longest prefix that holds it.
function(qv_floor_of path out)
  set(best "")
  set(best_length 0)
  foreach(entry IN LISTS floor_prefixes)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 floor)
    string(LENGTH "${prefix}" length)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${floor})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(floor_sources_app)
foreach(entry IN LISTS floor_prefixes)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 prefix)
  if(prefix STREQUAL "engine/" OR prefix STREQUAL "app/")
    continue()
  endif()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${prefix}*.cpp)
  foreach(source IN LISTS found)
    qv_floor_of(${source} floor)
    list(APPEND floor_sources_${floor} ${PROJECT_SOURCE_DIR}/${source})
  endforeach()
endforeach()

option(QV_CHECK_FLOORS "Fail the build on an include that goes up a floor" ON)
find_package(Python3 COMPONENTS Interpreter)
if(QV_CHECK_FLOORS AND Python3_FOUND)
  add_custom_target(check_floors ALL
                    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-floors
                            ${PROJECT_SOURCE_DIR}
                    COMMENT "Checking that no include goes up a floor" VERBATIM)
endif()

set(QV_FLOOR_LIBRARIES)
set(below engine)
foreach(floor IN LISTS QV_FLOORS)
  if(floor STREQUAL "engine" OR floor STREQUAL "app")
    continue()
  endif()
  if(NOT floor_sources_${floor})
    continue()
  endif()
  list(REMOVE_DUPLICATES floor_sources_${floor})
  set(target qv_${floor})
  add_library(${target} STATIC ${floor_sources_${floor}})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${below}>"
                        PkgConfig::HTTPLIB PRIVATE qv_warnings)
  target_compile_definitions(${target} PUBLIC QV_VERSION="${PROJECT_VERSION}")
  if(TARGET check_floors)
    add_dependencies(${target} check_floors)
  endif()
  list(APPEND QV_FLOOR_LIBRARIES ${target})
  set(below ${target})
endforeach()

# The circuit solve's sparse LU.
target_link_libraries(qv_electrical PUBLIC qv_klu)

# The whole system under one name: the top floor, which links every floor below it.
add_library(quorvanta INTERFACE)
target_link_libraries(quorvanta INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${below}>")
