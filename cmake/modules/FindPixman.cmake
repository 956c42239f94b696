# find_package(Pixman): the pixman region library as the imported target PkgConfig::PIXMAN,
# found through its pkg-config module pixman-1. Installed with the package, so that a user of
# the Gelva 2D libraries resolves it the same way.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PIXMAN QUIET IMPORTED_TARGET pixman-1)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Pixman REQUIRED_VARS PIXMAN_LIBRARIES PIXMAN_FOUND
  VERSION_VAR PIXMAN_VERSION)
