# A module is a static library made of every .cpp in its folders, so adding a
# file never means editing a list. Its DEPS are its allowed arrows: its files
# may include headers of its own folders and of the folders its modules reach
# through DEPS, nothing else; a build step checks that before it compiles, so
# an include that climbs the wrong way fails the build. A dependency must be
# defined before the module that names it, so the arrows cannot form a cycle.
#
# The hub's operation files (GamePlayManager*.cpp) live in the folders of their
# subsystems but belong to the hub, which croaktown_hub builds from them.
function(croaktown_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  set(checked)
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/GamePlayManager[^/]*\\.cpp$")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
    list(APPEND checked ${found} ${headers})
  endforeach()
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  croaktown_warnings(${name})
  croaktown_pch(${name})
  croaktown_layer(${name} "${M_DIRS}" "${M_DEPS}" "${checked}")
  croaktown_arrow(${name} "->" "${M_DEPS}")
endfunction()

# Notes a target's arrows (its DEPS among our own libraries) for the list that
# docs/design.md must show (written by croaktown_write_arrows).
function(croaktown_arrow name how deps)
  set(ours)
  foreach(dep ${deps})
    if(dep MATCHES "^ct_")
      string(REGEX REPLACE "^ct_" "" dep ${dep})
      list(APPEND ours ${dep})
    endif()
  endforeach()
  string(REGEX REPLACE "^ct_" "" shown ${name})
  string(REPLACE ";" " " ours "${ours}")
  set(line "${shown}                ")
  string(SUBSTRING "${line}" 0 12 line)
  string(STRIP "${line}${how} ${ours}" line)
  set_property(GLOBAL APPEND PROPERTY CROAKTOWN_ARROWS "${line}")
endfunction()

# Writes the arrows of every library so far, bottom to top, to `file`.
function(croaktown_write_arrows file)
  get_property(lines GLOBAL PROPERTY CROAKTOWN_ARROWS)
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE ${file} "${text}\n")
endfunction()

# The hub: one class whose operations are spread over the folders of their
# subsystems. Its files are built once, as objects that every program links
# whole, so the folders below the hub that call it (through the class
# declaration in mission/) need no link arrow back to it, and the libraries
# stay free of cycles. Its files may include what its DEPS reach.
function(croaktown_hub name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/GamePlayManager*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  croaktown_warnings(${name})
  croaktown_pch(${name})
  croaktown_layer(${name} "" "${M_DEPS}" "${sources}")
  # Tests of the game's folders together (tests/hub) reach what the hub does.
  set_property(GLOBAL PROPERTY CROAKTOWN_MODULE_OF_hub ${name})
  croaktown_arrow(${name} "->" "${M_DEPS}")
  # Where each of its operations lives: the files, with the comment that
  # opens each.
  set(text)
  foreach(src ${sources})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    file(STRINGS ${src} head LIMIT_COUNT 8)
    set(said)
    foreach(line ${head})
      if(NOT line MATCHES "^// ")
        break()
      endif()
      string(REGEX REPLACE "^// " "" line "${line}")
      string(APPEND said "    ${line}\n")
    endforeach()
    if(NOT said)
      set(said "    the class itself: its one reflect and what belongs to no one subsystem\n")
    endif()
    string(APPEND text "${rel}\n${said}")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/hub_files.txt "${text}")
endfunction()

# Records which folders a target's files may include (its own and those of its
# deps, transitively) and adds the build step that checks them.
function(croaktown_layer name dirs deps files)
  croaktown_reach(allowed "${deps}")
  list(PREPEND allowed ${dirs})
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${name} PROPERTIES CROAKTOWN_LAYER_DIRS "${allowed}")
  foreach(dir ${dirs})
    set_property(GLOBAL PROPERTY CROAKTOWN_MODULE_OF_${dir} ${name})
  endforeach()
  croaktown_include_check(${name} "${allowed}" "${files}" "" "" "")
endfunction()

# The src/ folders the given targets reach.
function(croaktown_reach out targets)
  set(allowed)
  foreach(dep ${targets})
    if(TARGET ${dep})
      get_target_property(reach ${dep} CROAKTOWN_LAYER_DIRS)
      if(reach)
        list(APPEND allowed ${reach})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

# Checks the includes of a program outside src/ (a test, a benchmark, a tool):
# its files may include the src/ folders its USES reach, and headers of its
# own LOCAL folders (found through the include ROOTS it adds), nothing else.
function(croaktown_check_program name)
  cmake_parse_arguments(P "" "MIRROR" "FILES;USES;LOCAL;ROOTS" ${ARGN})
  croaktown_reach(allowed "${P_USES}")
  croaktown_include_check(${name} "${allowed}" "${P_FILES}" "${P_LOCAL}" "${P_ROOTS}" "${P_MIRROR}")
endfunction()

function(croaktown_include_check name allowed files local roots mirror)
  if(NOT files)
    return()
  endif()
  set(list ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.checked)
  # The check reads the shared headers a file includes (tests/support) too.
  set(shared)
  foreach(dir ${local})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND shared ${headers})
  endforeach()
  file(GENERATE OUTPUT ${list} CONTENT
    "set(LAYER_TARGET ${name})\nset(LAYER_ALLOWED \"${allowed}\")\nset(LAYER_FILES \"${files}\")
set(LAYER_LOCAL \"${local}\")\nset(LAYER_ROOTS \"${roots}\")\nset(LAYER_MIRROR \"${mirror}\")\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER_LIST=${list} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src
            -DPROJECT_ROOT=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${shared} ${list} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

# An umbrella over several modules (and the hub's objects), for programs and
# tests that want the whole game; its reach is the union of what it names.
function(croaktown_umbrella name)
  cmake_parse_arguments(M "" "" "HUB;DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  if(M_HUB)
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${M_HUB}> ${M_HUB})
  endif()
  target_link_libraries(${name} INTERFACE ${M_DEPS})
  croaktown_layer(${name} "" "${M_HUB};${M_DEPS}" "")
  croaktown_arrow(${name} "=" "${M_HUB};${M_DEPS}")
endfunction()

# One test program per folder of tests, each test its own CTest case.
function(croaktown_test_dir name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE CROAKTOWN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  croaktown_warnings(${name})
  croaktown_pch(${name} TEST)
  # A test may include what the folder it tests reaches (what it links, when
  # it tests no one folder of src/), its own headers and tests/support.
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
  get_property(tested GLOBAL PROPERTY CROAKTOWN_MODULE_OF_${rel})
  if(NOT tested)
    set(tested ${T_DEPS})
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  croaktown_check_program(${name} FILES ${found} ${headers} USES ${tested}
    LOCAL ${dir} ${PROJECT_SOURCE_DIR}/tests/support ROOTS ${PROJECT_SOURCE_DIR}/tests
    MIRROR ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "CROAKTOWN_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()
