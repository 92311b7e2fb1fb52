# Compiles each public header by itself, twice over, so that every one includes what it needs and nothing more is
# asked of its users.

include(cmake/PublicHeaders.cmake)

set(sources)
foreach(header IN LISTS gorvik_public_headers)
    set(source ${PROJECT_BINARY_DIR}/headers/${header}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND sources ${source})
endforeach()

add_library(gorvik_headers OBJECT ${sources})
target_link_libraries(gorvik_headers PRIVATE Gorvik::Gorvik)
