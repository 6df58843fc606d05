# Every third-party library comes from Debian's packages (tools/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(glm REQUIRED)
find_package(TBB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ships neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(_rc Recast Detour DetourCrowd DetourTileCache)
    find_library(RECAST_${_rc}_LIBRARY ${_rc} REQUIRED)
    add_library(RecastNavigation::${_rc} UNKNOWN IMPORTED)
    set_target_properties(RecastNavigation::${_rc} PROPERTIES
        IMPORTED_LOCATION "${RECAST_${_rc}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

if(BRICKFALL_TESTS)
    find_package(GTest REQUIRED)
endif()
if(BRICKFALL_BENCH)
    find_package(benchmark REQUIRED)
endif()
