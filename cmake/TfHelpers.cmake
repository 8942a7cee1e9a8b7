# tf_precompiled_headers(): with TF_PCH, the target tf_pch compiles cmake/TfPrecompiled.h once,
# and every tf_library reuses it.
function(tf_precompiled_headers)
  if(NOT TF_PCH)
    return()
  endif()
  file(WRITE "${CMAKE_BINARY_DIR}/tf_pch.cpp" "// compiles the precompiled header only\n")
  add_library(tf_pch OBJECT "${CMAKE_BINARY_DIR}/tf_pch.cpp")
  target_link_libraries(tf_pch PRIVATE glm::glm)
  target_compile_definitions(tf_pch PRIVATE TF_CONTENT_DIR="${TF_CONTENT_DIR}")
  target_precompile_headers(tf_pch PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TfPrecompiled.h")
endfunction()

# tf_include_folder(NAME DIR OUT): the include folder of library NAME made of DIR, in OUT:
# <build>/include/NAME, holding DIR's path in the source tree as a link to DIR
# (build/include/platform_scene/platform/scene -> platform/scene). Files include
# "platform/scene/World.h" as before, but a library finds only its own headers and those of the
# libraries it links, whose folders come with the link: an include of a library above it (or one
# it does not link) fails to compile.
function(tf_include_folder name dir out)
  file(RELATIVE_PATH rel "${TF_SOURCE_DIR}" "${dir}")
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  set(link "${root}/${rel}")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" target)
    if(NOT target STREQUAL dir)
      file(REMOVE "${link}") # the checkout moved
    endif()
  endif()
  if(NOT IS_SYMLINK "${link}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${dir}" "${link}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# tf_library(NAME DIR [DEPS ...] [PUBLIC_DEPS ...])
# A static library made of every .cpp in DIR. Sources are globbed so that adding a file to a
# folder needs no edit here. Its headers are reached through its own include folder
# (tf_include_folder): PUBLIC_DEPS are the libraries its headers include, DEPS those only its
# sources include.
function(tf_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  tf_include_folder(${name} "${dir}" include_dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${include_dir}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${include_dir}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE TF_CONTENT_DIR="${TF_CONTENT_DIR}")
  if(TF_PCH)
    target_precompile_headers(${name} REUSE_FROM tf_pch)
  endif()
endfunction()

# tf_test(NAME DIR DEPS ...): one GoogleTest executable of every *_test.cpp in DIR. CTest runs each
# case in its own process, and the whole program once more in one process in a shuffled order
# (NAME.whole_shuffled; the seed it used is printed at the top of its output), so that a test
# that leaves state behind for the next one fails.
function(tf_test name dir)
  get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # A test sits above every layer: it may include any file of the tree (tests/..., game/...).
  target_include_directories(${name} BEFORE PRIVATE "${TF_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARGN} tf_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TF_CONTENT_DIR="${TF_CONTENT_DIR}" TF_SOURCE_DIR="${TF_SOURCE_DIR}"
                                             TF_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TF_TEST=1")
  add_test(NAME ${name}.whole_shuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.whole_shuffled PROPERTIES ENVIRONMENT "TF_TEST=1")
endfunction()

# tf_bench(NAME SOURCES ... DEPS ...)
function(tf_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} BEFORE PRIVATE "${TF_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE TF_CONTENT_DIR="${TF_CONTENT_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  add_dependencies(tf_benchmarks ${name})
endfunction()
