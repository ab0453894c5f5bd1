# Preprocesses every .cpp and .h below FOLDER (but the file names in EXCLUDE)
# with the GL stand-ins of NO_GL_DIR first and then INCLUDE_DIRS (less the
# compiler's own IMPLICIT_DIRS), and fails naming each file whose includes do
# not resolve or reach GL.
#   cmake -DCOMPILER=... -DFOLDER=... -DEXCLUDE=a.cpp;a.h -DNO_GL_DIR=...
#         -DINCLUDE_DIRS=dir;dir -DIMPLICIT_DIRS=dir;dir -P CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.25)

set(flags -std=c++17 -E -x c++ -I${NO_GL_DIR})
foreach(dir ${INCLUDE_DIRS})
    if(NOT dir IN_LIST IMPLICIT_DIRS)
        list(APPEND flags -I${dir})
    endif()
endforeach()

file(GLOB_RECURSE files ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(failed "")
set(checked 0)
foreach(file ${files})
    get_filename_component(name ${file} NAME)
    if(name IN_LIST EXCLUDE)
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    execute_process(COMMAND ${COMPILER} ${flags} ${file} -o /dev/null
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        list(APPEND failed ${file})
        message("${errors}")
    endif()
endforeach()
if(failed)
    string(REPLACE ";" "\n  " listed "${failed}")
    message(FATAL_ERROR "includes this layer may not reach, in:\n  ${listed}")
endif()
message("${checked} files of ${FOLDER} reach only what their layer may")
