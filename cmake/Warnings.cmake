# Warnings are errors in our own code; third-party headers come in as SYSTEM.
# GCC 12 reports false -Wrestrict/-Wstringop-overflow inside libstdc++'s string
# concatenation at -O3 (GCC bug 105329), so those two stay warnings off.
function(croaktown_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter -Wno-missing-field-initializers -Wno-restrict -Wno-stringop-overflow)
endfunction()
