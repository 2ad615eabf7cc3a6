# Precompiled headers: the standard library, GLM and the JSON library are
# parsed once per build instead of once per file. Every target reuses one
# header built by ct_pch (tests reuse ct_test_pch, which adds GoogleTest),
# so the shared header is compiled twice in all, not once per library.
# Our own headers stay out of it: changing one must not rebuild the world.
# -DCROAKTOWN_PCH=OFF builds without.
option(CROAKTOWN_PCH "Use precompiled headers" ON)

set(CROAKTOWN_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
  <limits> <map> <memory> <optional> <random> <set> <sstream> <stdexcept> <string> <typeindex>
  <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
# Scripts see Json declared only (Reflection.h); a file that uses a Json value
# must include platform/core/Json.h. The clang tree, built by every test run,
# leaves the JSON library out of its header so a missing include fails there.
if(NOT CROAKTOWN_FUZZ)
  list(APPEND CROAKTOWN_PCH_HEADERS <nlohmann/json.hpp>)
endif()

function(croaktown_pch_base name)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(WRITE ${src} "// the precompiled header's own object\n")
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json glm::glm ${P_LIBS})
  target_precompile_headers(${name} PRIVATE ${CROAKTOWN_PCH_HEADERS} ${P_HEADERS})
  croaktown_warnings(${name})
endfunction()

# Lets `target` use the shared precompiled header (`TEST` for test programs).
function(croaktown_pch target)
  if(NOT CROAKTOWN_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TEST")
    set(base ct_test_pch)
    if(NOT TARGET ct_test_pch)
      croaktown_pch_base(ct_test_pch HEADERS <gtest/gtest.h> LIBS GTest::gtest)
    endif()
  else()
    set(base ct_pch)
    if(NOT TARGET ct_pch)
      croaktown_pch_base(ct_pch)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${base})
endfunction()
