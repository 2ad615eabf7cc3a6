# Warnings are errors in our own code; third-party headers come in as SYSTEM.
# GCC 12 reports false -Wrestrict/-Wstringop-overflow/-Wstringop-overread inside
# libstdc++'s string concatenation at -O3 (GCC bug 105329), so those stay off.
# -Wshadow and -Wnon-virtual-dtor on both compilers: a local hiding a member, and
# deleting through a base without a virtual destructor, are faults here.
# Clang (the fuzz tree) adds the conversions that lose data: 64 to 32 bits, float to
# int, double to float, int to float, int to a narrower int. -Wsign-conversion stays
# off: it flags thousands of size_t/int mixes that are fine.
function(croaktown_warnings target)
  set(common -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE ${common} -Wshorten-64-to-32 -Wfloat-conversion
      -Wimplicit-float-conversion -Wimplicit-int-float-conversion -Wimplicit-int-conversion)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${common} -Wno-restrict -Wno-stringop-overflow
    -Wno-stringop-overread)
  # In a batch every file but the first counts as included, so GCC reads a
  # class of a file's own (an Impl) that holds a type of its anonymous
  # namespace as a header's class that leaks one.
  if(CROAKTOWN_UNITY)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # With precompiled headers GCC 12 also reports that bug's -Warray-bounds
  # form inside std::string; a build with -DCROAKTOWN_PCH=OFF still checks it.
  if(CROAKTOWN_PCH)
    target_compile_options(${target} PRIVATE -Wno-array-bounds)
  endif()
endfunction()
