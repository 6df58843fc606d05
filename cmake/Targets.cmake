# Helpers that give every target of ours the same warnings and sanitizer flags.

set(BRICKFALL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)

if(BRICKFALL_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(BRICKFALL_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT BRICKFALL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "BRICKFALL_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Sanitizer instrumentation makes GCC's null-dereference analysis report paths inside library
# headers (CLI11, libstdc++) that cannot happen; the release build keeps the check.
if(NOT BRICKFALL_SANITIZE STREQUAL "")
    list(APPEND BRICKFALL_WARNINGS -Wno-null-dereference)
endif()

# brickfall_warnings(<target>): our warning set, as errors, on a target of our own code.
function(brickfall_warnings target)
    target_compile_options(${target} PRIVATE ${BRICKFALL_WARNINGS})
endfunction()

# brickfall_library(<name> SOURCES ... [DEPS ...]): a static library of one folder.
# Its include root is the repository root, so headers are included as "engine/jobs/JobSystem.h".
function(brickfall_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    brickfall_warnings(${name})
endfunction()

# brickfall_test(<name> LABEL unit|scenario|render SOURCES ... DEPS ...): one GoogleTest executable.
function(brickfall_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        BRICKFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        BRICKFALL_REAL_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data/real")
    brickfall_warnings(${name})
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL}
                   ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
        DISCOVERY_TIMEOUT 60)
endfunction()

# brickfall_bench(<name> SOURCES ... DEPS ...): one Google Benchmark executable.
function(brickfall_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    target_compile_definitions(${name} PRIVATE
        BRICKFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        BRICKFALL_REAL_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data/real")
    brickfall_warnings(${name})
endfunction()
