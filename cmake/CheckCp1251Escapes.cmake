# Russian in the core's sources is written as Russian through "..."_cp1251
# (core/frame/io/cp1251_literal.h), never as cp1251 byte escapes. This check
# fails on any escape of a Russian letter in cp1251 (\xC0-\xFF for А-я, \xA8
# for Ё, \xB8 for ё) in a source of the core that is not a test. The page's
# other bytes 0x80-0xBF stay free for the marks and symbols the code uses.
# Run by CTest:
#   cmake -DROOT=source-folder -P CheckCp1251Escapes.cmake
cmake_minimum_required(VERSION 3.20)

set(letter_bytes "[C-Fc-f][0-9A-Fa-f]|[AaBb]8")
set(escape "\\\\[xX](${letter_bytes})")

file(GLOB_RECURSE sources ${ROOT}/core/*.cpp ${ROOT}/core/*.h)
list(FILTER sources EXCLUDE REGEX "_test[^/]*\\.(cpp|h)$")
list(FILTER sources EXCLUDE REGEX "/(testdata|testing)/")

include(${CMAKE_CURRENT_LIST_DIR}/MatchingLines.cmake)
matching_lines(found "${escape}" ${sources})
if(found)
  message(FATAL_ERROR "cp1251 escapes of Cyrillic letters; write the Russian through \"...\"_cp1251:${found}")
endif()
message(STATUS "no cp1251 escape of a Russian letter in ${ROOT}/core")
