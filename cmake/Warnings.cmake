# Warnings are errors in our own code; third-party headers come in as SYSTEM.
# GCC 12 reports false -Wrestrict/-Wstringop-overflow inside libstdc++'s string
# concatenation at -O3 (GCC bug 105329), so those two stay warnings off.
# The clang fuzz tree only reports warnings: the errors are GCC's, the compiler the game ships with.
function(croaktown_warnings target)
  if(CROAKTOWN_FUZZ)
    target_compile_options(${target} PRIVATE -Wall -Wno-unused-parameter)
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter -Wno-missing-field-initializers -Wno-restrict -Wno-stringop-overflow)
  # With precompiled headers GCC 12 also reports that bug's -Warray-bounds
  # form inside std::string; a build with -DCROAKTOWN_PCH=OFF still checks it.
  if(CROAKTOWN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds)
  endif()
endfunction()
