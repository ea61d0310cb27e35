# The frame is the core's bottom floor: nothing under core/frame, its tests
# and fixtures included, may include a header of the floors above it
# (core/en_ru, core/ru_en, core/formats). Directions and formats reach the
# frame only through their tables (core/frame/plug_ins.h), put together in
# core/directions_and_formats.cpp. Run by CTest:
#   cmake -DROOT=source-folder -P CheckFrameIncludes.cmake
# With -DFRAME=folder the check reads that folder instead of core/frame
# (its own test points it at a fixture).
cmake_minimum_required(VERSION 3.20)

if(NOT FRAME)
  set(FRAME ${ROOT}/core/frame)
endif()
file(GLOB_RECURSE sources ${FRAME}/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h|hpp|cc|inc)$")

set(upper "core/(en_ru|ru_en|formats)/")
include(${CMAKE_CURRENT_LIST_DIR}/MatchingLines.cmake)
matching_lines(found "^[ \t]*#[ \t]*include[ \t]*[\"<]${upper}" ${sources})
if(found)
  message(FATAL_ERROR "the frame includes the floors above it; reach a direction or a format "
                      "through its table (core/frame/plug_ins.h):${found}")
endif()
message(STATUS "nothing under ${FRAME} includes core/en_ru, core/ru_en or core/formats")
