# Sets gorvik_public_headers: every header of src/gorvik, relative to src, but those of internal and seams folders,
# which are private.

file(GLOB_RECURSE gorvik_public_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
     ${PROJECT_SOURCE_DIR}/src/gorvik/*.h)
list(FILTER gorvik_public_headers EXCLUDE REGEX "/(internal|seams)/")
