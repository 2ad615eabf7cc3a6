# cmake -DCHECKER=cmake/CheckIncludes.cmake -DWORK=DIR -P CheckIncludesTest.cmake
#
# Runs the include check on a tiny tree of two folders, "low" below "high":
# includes that stay in reach pass, each way of climbing up is refused with its
# file and line, and headers from outside the tree are left alone.
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/src)
file(WRITE ${root}/low/A.h "#pragma once\n#include <vector>\n#include \"imgui.h\"\n")
file(WRITE ${root}/low/Same.h "#pragma once\n#include \"A.h\"\n#include \"low/A.h\"\n")
file(WRITE ${root}/high/B.h "#pragma once\n#include \"low/A.h\"\n")
file(WRITE ${root}/low/Up.cpp "#include \"low/A.h\"\n\n#include \"high/B.h\"\n")
file(WRITE ${root}/low/Climb.h "#pragma once\n  #  include \"../high/B.h\"\n")

function(check name allowed files expect_ok)
  set(list ${WORK}/${name}.cmake)
  file(WRITE ${list} "set(LAYER_TARGET ${name})\nset(LAYER_ALLOWED \"${allowed}\")\nset(LAYER_FILES \"${files}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_LIST=${list} -DSOURCE_ROOT=${root} -P ${CHECKER}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: refused includes that stay in reach:\n${err}")
  endif()
  if(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "${name}: let an include climb the wrong way")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

check(ct_high "high;low" "${root}/high/B.h" TRUE)
check(ct_low_same "low" "${root}/low/A.h;${root}/low/Same.h" TRUE)

check(ct_low "low" "${root}/low/A.h;${root}/low/Up.cpp;${root}/low/Climb.h" FALSE)
string(REGEX REPLACE "[ \n]+" " " err "${err}")
foreach(want "src/low/Up.cpp:3: includes \"high/B.h\"" "src/low/Climb.h:2: includes \"../high/B.h\""
             "ct_low: 2 include(s)")
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${want}\" in:\n${err}")
  endif()
endforeach()
