# cmake -DCHECKER=cmake/CheckIncludes.cmake -DWORK=DIR -P CheckIncludesTest.cmake
#
# Runs the include check on a tiny tree of two folders, "low" below "high":
# includes that stay in reach pass, each way of climbing up is refused with its
# file and line, and headers from outside the tree are left alone. Both forms
# of include are read, and a test folder beside src/ is held to what the folder
# it tests reaches, its own headers and tests/support, whose headers are held to
# the same reach when a test includes them.
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/src)
file(WRITE ${root}/low/A.h "#pragma once\n#include <vector>\n#include \"imgui.h\"\n")
file(WRITE ${root}/low/Same.h "#pragma once\n#include \"A.h\"\n#include \"low/A.h\"\n")
file(WRITE ${root}/high/B.h "#pragma once\n#include \"low/A.h\"\n")
file(WRITE ${root}/low/Up.cpp "#include \"low/A.h\"\n\n#include \"high/B.h\"\n")
file(WRITE ${root}/low/Climb.h "#pragma once\n  #  include \"../high/B.h\"\n")
file(WRITE ${root}/low/Angle.cpp "#include <low/A.h>\n#include <gtest/gtest.h>\n#include <high/B.h>\n")
set(tests ${WORK}/tests)
file(WRITE ${tests}/support/Fixture.h "#pragma once\n")
file(WRITE ${tests}/low/LowFixture.h "#pragma once\n#include \"support/Fixture.h\"\n")
file(WRITE ${tests}/high/HighFixture.h "#pragma once\n")
file(WRITE ${tests}/low/Helper.h "#pragma once\n")
file(WRITE ${tests}/low/LowTest.cpp
  "#include \"Helper.h\"\n#include \"low/A.h\"\n#include <support/Fixture.h>\n#include \"low/LowFixture.h\"\n"
  "#include \"high/HighFixture.h\"\n#include <high/B.h>\n#include \"../high/HighFixture.h\"\n")
file(WRITE ${tests}/high/HighTest.cpp "#include \"low/LowFixture.h\"\n#include <high/B.h>\n#include \"HighFixture.h\"\n")
# A shared helper that hands out a header of "high", two includes deep.
file(WRITE ${tests}/support/Chain.h "#pragma once\n#include \"HighSupport.h\"\n")
file(WRITE ${tests}/support/HighSupport.h "#pragma once\n#include \"support/Fixture.h\"\n#include <high/B.h>\n")
file(WRITE ${tests}/low/LowSupportTest.cpp "#include \"low/A.h\"\n#include <support/Chain.h>\n")
file(WRITE ${tests}/high/HighSupportTest.cpp "#include <support/Chain.h>\n")

function(check name allowed files expect_ok)
  set(list ${WORK}/${name}.cmake)
  file(WRITE ${list} "set(LAYER_TARGET ${name})\nset(LAYER_ALLOWED \"${allowed}\")\nset(LAYER_FILES \"${files}\")\n"
                     "set(LAYER_LOCAL \"${local}\")\nset(LAYER_ROOTS \"${roots}\")\nset(LAYER_MIRROR \"${mirror}\")\n")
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

function(expect_refused name)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  foreach(want ${ARGN})
    string(FIND "${err}" "${want}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: expected \"${want}\" in:\n${err}")
    endif()
  endforeach()
endfunction()

check(ct_low "low" "${root}/low/A.h;${root}/low/Up.cpp;${root}/low/Climb.h;${root}/low/Angle.cpp" FALSE)
expect_refused(ct_low "src/low/Up.cpp:3: includes \"high/B.h\"" "src/low/Climb.h:2: includes \"../high/B.h\""
               "src/low/Angle.cpp:3: includes <high/B.h>" "ct_low: 3 include(s)")

# The tests of "high" may use the helpers of the tests of "low"; those of
# "low" may not use "high" in either form, nor climb into a sibling folder.
set(local "${tests}/high;${tests}/support")
set(roots ${tests})
set(mirror ${tests})
check(test_high "high;low" "${tests}/high/HighTest.cpp" TRUE)
set(local "${tests}/low;${tests}/support")
check(test_low_fixture "low" "${tests}/low/LowFixture.h" TRUE)
check(test_low "low" "${tests}/low/LowTest.cpp" FALSE)
expect_refused(test_low "tests/low/LowTest.cpp:5: includes \"high/HighFixture.h\""
               "tests/low/LowTest.cpp:6: includes <high/B.h>" "tests/low/LowTest.cpp:7: includes \"../high/HighFixture.h\""
               "test_low: 3 include(s)")

# A helper of tests/support is fine for the tests of "high", not for those of "low".
set(local "${tests}/high;${tests}/support")
check(test_high_support "high;low" "${tests}/high/HighSupportTest.cpp" TRUE)
set(local "${tests}/low;${tests}/support")
check(test_low_support "low" "${tests}/low/LowSupportTest.cpp" FALSE)
expect_refused(test_low_support
               "tests/support/HighSupport.h:3: includes <high/B.h> (reached from tests/support/Chain.h) (reached from tests/low/LowSupportTest.cpp)"
               "test_low_support: 1 include(s)")
