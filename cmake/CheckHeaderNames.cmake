# Fails when two of the folders DIRS hold a header of the same name, naming
# both files; the header name check's own test runs it on header-names/.
#   cmake -DDIRS=dir;dir -P CheckHeaderNames.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TolkmapsHelpers.cmake)
tolkmaps_check_header_names("the given folders" ${DIRS})
