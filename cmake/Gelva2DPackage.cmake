# `cpack` (and `make package`): one Debian package with the programs, the libraries, their
# headers, the CMake package and the pkg-config files. Its Depends come from the shared
# libraries the packaged binaries really load (dpkg-shlibdeps).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gelva2d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gelva 2D authors")
set(CPACK_PACKAGE_CONTACT "Gelva 2D authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D soft-body physics and a small OpenGL window framework")
set(CPACK_PACKAGE_DESCRIPTION
  "Soft bodies (rings of mass points joined by damped springs and inflated by gas pressure), \
an OpenGL window framework on Xlib and GLX, the interactive demo gelva2d-demo and the \
headless simulation gelva2d-sim, with headers, a CMake package (Gelva2D) and pkg-config \
files for building programs against the libraries.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packaged programs load the packaged libraries: dpkg-shlibdeps finds those in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Building a program against the installed headers and libraries needs the development files
# of the system libraries they use.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libx11-dev, libxext-dev, libxft-dev, libgl-dev, libglu1-mesa-dev, pkg-config")

include(CPack)
