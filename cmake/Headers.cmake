# Compiles each public header by itself, twice over, so that every one includes what it needs and nothing more is
# asked of its users. The headers of internal and seams folders are not installed, and are left out.

file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/gorvik/*.h)
list(FILTER headers EXCLUDE REGEX "/(internal|seams)/")

set(sources)
foreach(header IN LISTS headers)
    set(source ${PROJECT_BINARY_DIR}/headers/${header}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND sources ${source})
endforeach()

add_library(gorvik_headers OBJECT ${sources})
target_link_libraries(gorvik_headers PRIVATE Gorvik::Gorvik)
