# The system's own code: every source of the subsystem folders, one static library.
# Types register themselves with the type registry from static initialisers, and many
# are only ever created by name, so the libraries are linked whole: otherwise the
# linker drops a source file that nothing references by symbol.
set(QV_SUBSYSTEM_DIRS core platform electrical interaction instruments ui navigation
    resource_ui guides diagrams house automation)
set(system_sources)
foreach(dir IN LISTS QV_SUBSYSTEM_DIRS)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND system_sources ${dir_sources})
endforeach()
add_library(quorvanta STATIC ${system_sources})
target_include_directories(quorvanta PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quorvanta PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine>" PkgConfig::HTTPLIB
                      PRIVATE qv_warnings)
target_compile_definitions(quorvanta PUBLIC QV_VERSION="${PROJECT_VERSION}")
