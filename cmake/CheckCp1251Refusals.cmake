# Compiles the refusal fixture of the cp1251 literal conversion once per case:
# without a case it must compile; with each REFUSE_* case the compiler must
# stop and name the reason. Run by CTest:
#   cmake -DCXX=compiler -DROOT=source-folder -P CheckCp1251Refusals.cmake
cmake_minimum_required(VERSION 3.20)

set(fixture ${ROOT}/core/frame/io/testdata/cp1251_literal_refusals.cpp)
set(flags -std=c++20 -fsyntax-only -I${ROOT})

execute_process(COMMAND ${CXX} ${flags} ${fixture}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fixture does not compile without a refused literal:\n${out}")
endif()

set(cases
    "REFUSE_LATIN_ACCENT:CharacterThatCp1251CannotHold"
    "REFUSE_CHINESE:CharacterThatCp1251CannotHold"
    "REFUSE_OTHER_CYRILLIC:CharacterThatCp1251CannotHold"
    "REFUSE_UNASSIGNED:CharacterThatCp1251CannotHold"
    "REFUSE_CHARACTER:CharacterThatCp1251CannotHold"
    "REFUSE_MALFORMED:MalformedUtf8")
foreach(c IN LISTS cases)
  string(REPLACE ":" ";" parts ${c})
  list(GET parts 0 name)
  list(GET parts 1 reason)
  execute_process(COMMAND ${CXX} ${flags} -D${name} ${fixture}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: the literal compiled; it must be refused")
  endif()
  string(FIND "${out}" "${reason}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: refused, but not for ${reason}:\n${out}")
  endif()
  message(STATUS "${name}: refused (${reason})")
endforeach()
