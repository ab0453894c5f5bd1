# Warnings that every target of the project's own code compiles with; clang
# also checks the lock annotations (ThreadSafety.h).
function(tolkmaps_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wthread-safety)
    endif()
endfunction()

# Sources of a layer: every .cpp below the given folders, picked up as files
# are added so that a new class pair needs no edit here.
function(tolkmaps_collect_sources out_var)
    set(found "")
    foreach(dir ${ARGN})
        file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND found ${dir_sources})
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Every folder below `root` that holds a header, for the include path.
function(tolkmaps_header_dirs out_var root)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
    set(dirs "")
    foreach(header ${headers})
        get_filename_component(dir ${header} DIRECTORY)
        list(APPEND dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${out_var} ${dirs} PARENT_SCOPE)
endfunction()

# A folder of the build tree with links to the given headers only, for a
# source folder whose headers belong to two layers: each layer's include path
# then shows its own headers and no others.
function(tolkmaps_header_view out_var name)
    set(view ${CMAKE_BINARY_DIR}/include/${name})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(header ${ARGN})
        get_filename_component(file_name ${header} NAME)
        file(CREATE_LINK ${header} ${view}/${file_name} SYMBOLIC)
    endforeach()
    set(${out_var} ${view} PARENT_SCOPE)
endfunction()

set(TOLKMAPS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# Headers that only the drawing layer may reach: a layer below it puts this
# folder first on its include path, where each of them is an #error.
set(TOLKMAPS_NO_GL_DIR ${CMAKE_CURRENT_LIST_DIR}/no-gl)

# One layer library: every source below `folder` (minus EXCLUDE), every
# header folder below it on the public include path (or INCLUDE when given)
# and LINK as its public dependencies. NO_GL puts the GL stand-ins first.
function(tolkmaps_layer target folder)
    cmake_parse_arguments(LAYER "NO_GL" "" "EXCLUDE;EXTRA_SOURCES;INCLUDE;LINK" ${ARGN})
    tolkmaps_collect_sources(sources ${folder})
    if(LAYER_EXCLUDE)
        list(REMOVE_ITEM sources ${LAYER_EXCLUDE})
    endif()
    if(LAYER_INCLUDE)
        set(include_dirs ${LAYER_INCLUDE})
    else()
        tolkmaps_header_dirs(include_dirs ${folder})
    endif()
    add_library(${target} STATIC ${sources} ${LAYER_EXTRA_SOURCES})
    target_include_directories(${target} PUBLIC ${include_dirs})
    if(LAYER_NO_GL)
        target_include_directories(${target} BEFORE PRIVATE ${TOLKMAPS_NO_GL_DIR})
    endif()
    target_link_libraries(${target} PUBLIC ${LAYER_LINK})
    tolkmaps_warnings(${target})
endfunction()

# A unit test that preprocesses every source and header below `folder` (minus
# the EXCLUDE file names) with only the include path of `target` and the GL
# stand-ins first, so that an include the layer may not reach fails it.
function(tolkmaps_layer_check target folder)
    cmake_parse_arguments(CHECK "" "" "EXCLUDE" ${ARGN})
    add_test(NAME layers.${target}
        COMMAND ${CMAKE_COMMAND}
            -DCOMPILER=${CMAKE_CXX_COMPILER}
            -DFOLDER=${folder}
            "-DEXCLUDE=${CHECK_EXCLUDE}"
            -DNO_GL_DIR=${TOLKMAPS_NO_GL_DIR}
            "-DIMPLICIT_DIRS=${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}"
            "-DINCLUDE_DIRS=$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>"
            -P ${TOLKMAPS_CMAKE_DIR}/CheckLayerIncludes.cmake)
    set_tests_properties(layers.${target} PROPERTIES LABELS unit TIMEOUT 300)
endfunction()
