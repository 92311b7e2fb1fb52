# Compiler and linker settings shared by every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${GORVIK_WARNINGS_AS_ERRORS})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Classes commonly override one overload of an interface and are called through that interface.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-overloaded-virtual -Wnon-virtual-dtor)
# The exact predicates need every product rounded by itself, and results must not vary with the processor.
add_compile_options(-ffp-contract=off)
# When GCC 12 packs neighbouring conversions into one, it drops a rounding to float that is followed by a widening.
add_compile_options($<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-fno-tree-slp-vectorize>)

if(GORVIK_SANITIZERS)
    add_compile_options(-fsanitize=${GORVIK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${GORVIK_SANITIZERS})
endif()

find_program(GORVIK_CCACHE ccache)
if(GORVIK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${GORVIK_CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld GORVIK_HAS_LLD)
if(GORVIK_HAS_LLD)
    add_link_options(-fuse-ld=lld)
endif()
