# JUCE's modules compiled once into one static library. Every other target links it and
# only sees JUCE's headers (as system includes) and configuration macros.

add_library(quillaro_juce STATIC)

set(QUILLARO_JUCE_MODULES
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_audio_devices
    juce::juce_audio_basics
    juce::juce_dsp
    juce::juce_gui_extra
    juce::juce_gui_basics
    juce::juce_graphics
    juce::juce_data_structures
    juce::juce_events
    juce::juce_core)

set(QUILLARO_JUCE_DEFINITIONS
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_link_libraries(quillaro_juce
    PRIVATE ${QUILLARO_JUCE_MODULES}
    PUBLIC PkgConfig::JUCE_SYSTEM_LIBS)
target_compile_definitions(quillaro_juce PUBLIC ${QUILLARO_JUCE_DEFINITIONS})

foreach(module IN LISTS QUILLARO_JUCE_MODULES)
    target_compile_definitions(quillaro_juce INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(quillaro_juce SYSTEM INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()

# One JuceHeader.h for our own code, listing the modules compiled above.
set(_quillaro_juce_header_dir ${CMAKE_BINARY_DIR}/JuceLibraryCode)
set(_quillaro_juce_header_text "#pragma once\n")
foreach(module IN LISTS QUILLARO_JUCE_MODULES)
    string(REPLACE "juce::" "" module_name ${module})
    string(APPEND _quillaro_juce_header_text "#include <${module_name}/${module_name}.h>\n")
endforeach()
file(CONFIGURE OUTPUT ${_quillaro_juce_header_dir}/JuceHeader.h CONTENT "${_quillaro_juce_header_text}")
target_include_directories(quillaro_juce INTERFACE ${_quillaro_juce_header_dir})

# The plug-in targets compile only JUCE's format wrappers; they must see the same configuration.
function(quillaro_use_shared_juce target)
    target_compile_definitions(${target} PUBLIC ${QUILLARO_JUCE_DEFINITIONS})
endfunction()
