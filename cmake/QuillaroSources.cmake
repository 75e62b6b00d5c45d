# Sources are collected by folder so that a new file pair needs no build edit.
# The plug-in's entry function lives with the processor but is compiled into the plug-in
# target only, so the tests can link the core without a second createPluginFilter.

file(GLOB_RECURSE QUILLARO_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/editor/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.cpp)

set(QUILLARO_PLUGIN_ENTRY ${CMAKE_CURRENT_SOURCE_DIR}/engine/processor/PluginEntry.cpp)
list(REMOVE_ITEM QUILLARO_CORE_SOURCES ${QUILLARO_PLUGIN_ENTRY})

set(QUILLARO_PLUGIN_SOURCES)
if(EXISTS ${QUILLARO_PLUGIN_ENTRY})
    list(APPEND QUILLARO_PLUGIN_SOURCES ${QUILLARO_PLUGIN_ENTRY})
endif()
