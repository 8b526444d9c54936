# Each library takes every source under its folders, so a new class is a new file pair and nothing more.
# PRECOMPILED names its precompiled header under src (platform/Precompiled.h when not given).
function(brevant_library name)
    cmake_parse_arguments(ARG "" "PRECOMPILED" "DIRS;LINK" ${ARGN})
    if(NOT ARG_PRECOMPILED)
        set(ARG_PRECOMPILED platform/Precompiled.h)
    endif()
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp
            ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
            ${PROJECT_SOURCE_DIR}/src/${dir}/*.qrc)
        list(APPEND sources ${found})
    endforeach()
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(NOT compiled)
        # A layer without code yet still carries its links upward.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/${ARG_PRECOMPILED})
endfunction()

# One test executable per library; its sources are every test under the given folders.
# ALONE names tests that skip themselves where the machine lacks what they need: each runs as a
# CTest entry of its own, which CTest then reports as skipped rather than passed.
function(brevant_test name)
    cmake_parse_arguments(ARG "" "" "DIRS;LINK;ALONE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp
            ${PROJECT_SOURCE_DIR}/tests/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE brevant_testsupport ${ARG_LINK})
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/Precompiled.h)
    set(environment "QT_QPA_PLATFORM=offscreen;BREVANT_BUILD_DIR=${PROJECT_BINARY_DIR};BREVANT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    set(shard_filter)
    if(ARG_ALONE)
        list(JOIN ARG_ALONE ":" alone)
        set(shard_filter --gtest_filter=-${alone})
    endif()
    # A few shards per executable: parallel enough for CTest, without paying the start-up of
    # a sanitized Qt process for every single test.
    set(shards 4)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        add_test(NAME ${name}/${index} COMMAND ${name} --gtest_brief=1 ${shard_filter})
        set_tests_properties(${name}/${index} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${environment};BREVANT_TEST_PRIVATE_DIR=${PROJECT_BINARY_DIR}/test-private/${name}-${index}"
            TIMEOUT 900)
    endforeach()
    foreach(test IN LISTS ARG_ALONE)
        add_test(NAME ${name}/${test} COMMAND ${name} --gtest_brief=1 --gtest_filter=${test})
        # Google Test's summary of a run whose one test skipped itself.
        set_tests_properties(${name}/${test} PROPERTIES
            ENVIRONMENT "${environment};BREVANT_TEST_PRIVATE_DIR=${PROJECT_BINARY_DIR}/test-private/${name}-${test}"
            TIMEOUT 900
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] 1 test")
    endforeach()
endfunction()
