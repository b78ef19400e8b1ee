# SPDX-License-Identifier: GPL-3.0-or-later
# Build options shared by every target, kept in one place. Every target links project_options
# (PRIVATE), which carries the warnings and, when asked for, the sanitizers.
option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(WARNINGS_AS_ERRORS)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

add_library(project_sanitizers INTERFACE)
if(SANITIZE)
  target_compile_options(project_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(project_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# Every libFuzzer target links project_fuzzing: coverage for the fuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and no recovery from either, so that a report of undefined behaviour
# stops the run and keeps its input as a finding instead of only being printed.
add_library(project_fuzzing INTERFACE)
set(fuzzing_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(project_fuzzing INTERFACE ${fuzzing_flags})
target_link_options(project_fuzzing INTERFACE ${fuzzing_flags})

add_library(project_options INTERFACE)
target_link_libraries(project_options INTERFACE project_warnings project_sanitizers)
