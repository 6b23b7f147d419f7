# Third-party libraries, all from Debian packages installed by tools/bootstrap.sh.
# Imported targets keep their headers as system headers, so our warnings stay ours.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The platform bridge embeds a JVM in its tests; only the VM and its headers are needed.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)

# Recast/Detour ships neither a pkg-config file nor a CMake package on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(Recast::Recast INTERFACE IMPORTED)
set_target_properties(Recast::Recast PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${RECAST_Recast_LIBRARY};${RECAST_DetourCrowd_LIBRARY};${RECAST_DetourTileCache_LIBRARY};${RECAST_Detour_LIBRARY}")

# tinygltf is header-only; its header sits in /usr/include.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
add_library(TinyGLTF::TinyGLTF INTERFACE IMPORTED)
set_target_properties(TinyGLTF::TinyGLTF PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TINYGLTF_INCLUDE_DIR}")

if(QUORVANE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUORVANE_BENCH)
  find_package(benchmark REQUIRED)
endif()
