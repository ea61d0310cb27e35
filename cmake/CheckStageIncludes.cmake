# The stages of a direction are folders a sentence passes in order
# (core/en_ru: analysis, auxiliary_verbs, pre_resolution, resolution,
# post_resolution, synthesis); what several of them use sits in the
# direction's shared folder. A stage includes only the stages before it,
# its own folder and the shared folder; the shared folder includes no stage;
# neither includes the direction's own files above the stages (the pass
# table), except that a stage's tests may include passes.h to run a stretch
# of the pipeline. Run by CTest:
#   cmake -DROOT=source-folder -DDIRECTION=en_ru -DSTAGES="a;b;c" -DSHARED=shared
#         -P CheckStageIncludes.cmake
# With -DFOLDER=folder the check reads that folder instead of
# core/DIRECTION (its own test points it at a fixture).
cmake_minimum_required(VERSION 3.20)

if(NOT FOLDER)
  set(FOLDER ${ROOT}/core/${DIRECTION})
endif()
set(include_regex "^[ \t]*#[ \t]*include[ \t]*[\"<]core/${DIRECTION}/")

set(found "")
set(allowed ${SHARED})
foreach(stage IN LISTS SHARED STAGES)
  if(NOT stage STREQUAL SHARED)
    list(APPEND allowed ${stage})
  endif()
  file(GLOB_RECURSE sources ${FOLDER}/${stage}/*)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h|hpp|cc|inc)$")
  foreach(f IN LISTS sources)
    file(STRINGS ${f} lines REGEX "${include_regex}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "core/${DIRECTION}/([^\">]*)" path "${line}")
      set(target ${CMAKE_MATCH_1})
      set(bad FALSE)
      if(target MATCHES "^([^/]+)/")
        if(NOT CMAKE_MATCH_1 IN_LIST allowed)
          set(bad TRUE)
        endif()
      elseif(NOT (f MATCHES "_test\\.cpp$" AND target STREQUAL "passes.h"))
        set(bad TRUE)
      endif()
      if(bad)
        file(RELATIVE_PATH rel ${FOLDER} ${f})
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "a stage of core/${DIRECTION} includes a later stage or the pass table; "
                      "move what both use to ${SHARED}/:${found}")
endif()
message(STATUS "the stages of core/${DIRECTION} include only earlier stages and ${SHARED}/")
