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

# The folders on the include path of `target`: its own and those that its
# link dependencies pass on, followed through their own interface
# dependencies. Imported targets (system libraries) and generator
# expressions are left out.
function(tolkmaps_include_path out_var target)
    get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
    get_target_property(pending ${target} LINK_LIBRARIES)
    set(visited "")
    while(pending)
        list(POP_FRONT pending dependency)
        if(dependency MATCHES "\\$<" OR NOT TARGET ${dependency} OR dependency IN_LIST visited)
            continue()
        endif()
        list(APPEND visited ${dependency})
        get_target_property(imported ${dependency} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(dependency_dirs ${dependency} INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(dependency_links ${dependency} INTERFACE_LINK_LIBRARIES)
        list(APPEND dirs ${dependency_dirs})
        list(APPEND pending ${dependency_links})
    endwhile()
    list(FILTER dirs EXCLUDE REGEX "\\$<|-NOTFOUND$")
    list(REMOVE_DUPLICATES dirs)
    set(${out_var} ${dirs} PARENT_SCOPE)
endfunction()

# The project includes its headers by file name alone, so two headers of one
# name in the folders of one include path would make an include pick one of
# them silently. Stops with an error naming both files; `what` names the
# include path in it.
function(tolkmaps_check_header_names what)
    set(names "")
    set(paths "")
    foreach(dir ${ARGN})
        file(GLOB headers LIST_DIRECTORIES false ${dir}/*.h)
        foreach(header ${headers})
            get_filename_component(name ${header} NAME)
            list(FIND names ${name} index)
            if(index GREATER_EQUAL 0)
                list(GET paths ${index} first)
                message(FATAL_ERROR
                    "Two headers named ${name} on the include path of ${what}: ${first} and ${header}")
            endif()
            list(APPEND names ${name})
            list(APPEND paths ${header})
        endforeach()
    endforeach()
endfunction()

# The targets defined in the folders below `dir`, then those of `dir`: a
# layer comes before the targets that build on it.
function(tolkmaps_targets_below out_var dir)
    set(targets "")
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        tolkmaps_targets_below(subdir_targets ${subdir})
        list(APPEND targets ${subdir_targets})
    endforeach()
    get_property(own_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(${out_var} ${targets} ${own_targets} PARENT_SCOPE)
endfunction()

# Checks the header names on the include path of every target of the
# project that compiles sources.
function(tolkmaps_check_all_header_names)
    tolkmaps_targets_below(targets ${PROJECT_SOURCE_DIR})
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            tolkmaps_include_path(dirs ${target})
            tolkmaps_check_header_names(${target} ${dirs})
        endif()
    endforeach()
endfunction()

# Runs the header name check once every target is defined, and tests that
# the check refuses two headers of one name and lets distinct names pass.
function(tolkmaps_header_name_checks)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tolkmaps_check_all_header_names)
    set(fixture ${TOLKMAPS_CMAKE_DIR}/header-names)
    set(script ${TOLKMAPS_CMAKE_DIR}/CheckHeaderNames.cmake)
    add_test(NAME headers.distinct_names_pass
        COMMAND ${CMAKE_COMMAND} "-DDIRS=${fixture}/one;${fixture}/three" -P ${script})
    add_test(NAME headers.same_name_refused
        COMMAND ${CMAKE_COMMAND} "-DDIRS=${fixture}/one;${fixture}/two" -P ${script})
    set_tests_properties(headers.distinct_names_pass headers.same_name_refused PROPERTIES
        LABELS unit)
    set_tests_properties(headers.same_name_refused PROPERTIES
        PASS_REGULAR_EXPRESSION "one/Same\\.h and.*two/Same\\.h")
endfunction()
