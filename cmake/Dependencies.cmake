# Third-party libraries, all from Debian packages installed by tools/bootstrap.sh.
# Imported targets keep their headers as system headers, so our warnings stay ours.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

if(QUORVANE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUORVANE_BENCH)
  find_package(benchmark REQUIRED)
endif()
