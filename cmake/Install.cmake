# Installs the library, its public headers and the package that find_package(Gorvik) reads.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Gorvik)

set_target_properties(KEPGorvik PROPERTIES EXPORT_NAME Gorvik)
install(TARGETS KEPGorvik EXPORT Gorvik INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Header by header, so that a folder with only private headers is not installed empty.
include(cmake/PublicHeaders.cmake)
foreach(header IN LISTS gorvik_public_headers)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES src/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
endforeach()
install(EXPORT Gorvik NAMESPACE Gorvik:: FILE GorvikConfig.cmake DESTINATION ${package_folder})

write_basic_package_version_file(GorvikConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/GorvikConfigVersion.cmake DESTINATION ${package_folder})
