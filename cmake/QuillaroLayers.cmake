# The system's own code as one static library per layer, each linking only the layers below it:
#   engine -> toolkit -> widgets -> builder -> editor -> product
# A call that runs back up finds no definition in the layers a library links, so it fails to link.
# Sources are collected by folder so that a new file pair needs no build edit.

# Every layer is compiled with the same options, so the framework's precompiled header is built
# once, for the engine, and reused by the layers above it.
function(quillaro_add_layer target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/product/PluginEntry\\.cpp$")
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARGN})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(target STREQUAL quillaro_engine)
        target_precompile_headers(${target} PRIVATE <JuceHeader.h>)
    else()
        target_precompile_headers(${target} REUSE_FROM quillaro_engine)
    endif()
endfunction()

# The engine: headless, testable on its own. The framework offers no build of its audio processor
# without its GUI modules, so it links the same framework library as the rest.
quillaro_add_layer(quillaro_engine engine quillaro_juce quillaro_resources)
target_include_directories(quillaro_engine PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

quillaro_add_layer(quillaro_toolkit toolkit quillaro_engine)
quillaro_add_layer(quillaro_widgets widgets quillaro_toolkit)
quillaro_add_layer(quillaro_builder builder quillaro_widgets)
quillaro_add_layer(quillaro_editor editor quillaro_builder)
quillaro_add_layer(quillaro_product product quillaro_editor)

set(QUILLARO_LAYERS quillaro_engine quillaro_toolkit quillaro_widgets quillaro_builder quillaro_editor
    quillaro_product)

# The plug-in's entry function is compiled into the plug-in target and the test programs, not into
# the product library, so no target that links the product gets a second createPluginFilter.
set(QUILLARO_PLUGIN_SOURCES ${PROJECT_SOURCE_DIR}/product/PluginEntry.cpp)

# Each layer below the product is also linked on its own, whole, as a shared object that must
# find every symbol it uses in the layers below it: a call that runs back up fails this link even
# where the full link order would happen to resolve it.
file(WRITE ${PROJECT_BINARY_DIR}/generated/LayerCheck.cpp "// Nothing of its own: the layer is linked whole.\n")
foreach(layer IN ITEMS quillaro_engine quillaro_toolkit quillaro_widgets quillaro_builder quillaro_editor)
    add_library(${layer}_alone SHARED ${PROJECT_BINARY_DIR}/generated/LayerCheck.cpp)
    target_link_libraries(${layer}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
    target_link_options(${layer}_alone PRIVATE -Wl,--no-undefined)
endforeach()
