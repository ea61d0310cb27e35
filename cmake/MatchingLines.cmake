# The lines of `files` that match `regex`, each as "\n  <path under ROOT>:
# <line>", appended in `out` (empty when none match).
function(matching_lines out regex)
  set(found "")
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH rel ${ROOT} ${f})
    file(STRINGS ${f} lines REGEX "${regex}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${rel}: ${line}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
