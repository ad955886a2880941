# The program's layers, one static library each, from the bottom up:
#   firmware, device  ->  protocol  ->  ui/look  ->  help  ->  ui  ->  app
# A layer's headers are reached, written from the source root ("device/wire/X.h"),
# only through an include root of its own in the build folder, which holds links
# to its folders and nothing else. A layer sees its own root and those of the
# layers it links, so an include from a layer above does not build.

# brevane_add_layer(name FOLDERS folder... [LINKS layer...])
function(brevane_add_layer name)
    cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS" ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/layers/${name})

    foreach(folder IN LISTS LAYER_FOLDERS)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()

    add_library(${name} STATIC)
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS} brevane_juce)
    brevane_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY BREVANE_LAYERS ${name})
endfunction()
