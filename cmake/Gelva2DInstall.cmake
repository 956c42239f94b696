# Installing the libraries, headers and programs, and describing them to other projects: a CMake
# package (Gelva2D, imported targets Gelva2D::<name>) and one pkg-config file per library.
#
# Each folder calls gelva2d_install_library(<target> [<name>]) next to its add_library and
# gelva2d_install_program(<target>) next to its add_executable; the top-level CMakeLists.txt
# calls gelva2d_install_package() once at its end, when every target and its links are known.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Headers whose paths (from the source root) match these are private to their library's .cpp
# files and are not installed: those of the platform's X11 part, which may include X11, and
# every internal.h or *_internal.h.
set(GELVA2D_PRIVATE_HEADER_REGEXES "^window/platform/x11/" "(^|/|_)internal\\.h$")

# Where installed headers go, and the include directories a user of them needs: headers are
# included as <gelva2d/softbody/body.h>, and include each other as "softbody/body.h".
set(GELVA2D_INCLUDE_SUBDIR gelva2d)
set(GELVA2D_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Gelva2D)

# A shared library carries no RPATH in the system's own directories (the Debian package
# installs to /usr); anywhere else the programs find their libraries beside them.
if(BUILD_SHARED_LIBS AND NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()

# How a system library that an installed library links is found again by a user of the
# package: the find_package arguments and the pkg-config module. A library that links an
# imported target not listed here stops the configuration with a message saying so.
function(gelva2d_map_dependency imported_target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PKG_CONFIG" "FIND_PACKAGE")
  set_property(GLOBAL PROPERTY "GELVA2D_PKG_CONFIG_${imported_target}" "${ARG_PKG_CONFIG}")
  set_property(GLOBAL PROPERTY "GELVA2D_FIND_PACKAGE_${imported_target}" "${ARG_FIND_PACKAGE}")
endfunction()

gelva2d_map_dependency(X11::X11 PKG_CONFIG x11 FIND_PACKAGE X11)
gelva2d_map_dependency(X11::Xext PKG_CONFIG xext FIND_PACKAGE X11)
gelva2d_map_dependency(X11::Xft PKG_CONFIG xft FIND_PACKAGE X11)
gelva2d_map_dependency(X11::Xcursor PKG_CONFIG xcursor FIND_PACKAGE X11)
gelva2d_map_dependency(X11::Xrandr PKG_CONFIG xrandr FIND_PACKAGE X11)
gelva2d_map_dependency(X11::Xinerama PKG_CONFIG xinerama FIND_PACKAGE X11)
gelva2d_map_dependency(OpenGL::GL PKG_CONFIG gl FIND_PACKAGE OpenGL COMPONENTS OpenGL GLX)
gelva2d_map_dependency(OpenGL::OpenGL PKG_CONFIG opengl FIND_PACKAGE OpenGL COMPONENTS OpenGL GLX)
gelva2d_map_dependency(OpenGL::GLX PKG_CONFIG glx FIND_PACKAGE OpenGL COMPONENTS OpenGL GLX)
gelva2d_map_dependency(OpenGL::GLU PKG_CONFIG glu FIND_PACKAGE OpenGL COMPONENTS OpenGL GLX)
# pixman through cmake/modules/FindPixman.cmake, which is installed beside the package file.
gelva2d_map_dependency(PkgConfig::PIXMAN PKG_CONFIG pixman-1 FIND_PACKAGE Pixman)
gelva2d_map_dependency(PNG::PNG PKG_CONFIG libpng FIND_PACKAGE PNG)
gelva2d_map_dependency(ZLIB::ZLIB PKG_CONFIG zlib FIND_PACKAGE ZLIB)
gelva2d_map_dependency(tomlplusplus::tomlplusplus PKG_CONFIG tomlplusplus FIND_PACKAGE tomlplusplus)
gelva2d_map_dependency(TBB::tbb PKG_CONFIG tbb FIND_PACKAGE TBB)

# Installs a library of this tree as Gelva2D::<NAME> (default: the target's name without the
# "gelva2d_" prefix), with the public headers of every folder its sources live in. The file is
# libgelva2d_<NAME>.a, or libgelva2d_<NAME>.so.<major> with -DBUILD_SHARED_LIBS=ON. DESCRIPTION
# is the one-line summary of its pkg-config file gelva2d-<NAME>.pc.
#   gelva2d_install_library(<target> [NAME <name>] DESCRIPTION <text>)
function(gelva2d_install_library target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME;DESCRIPTION" "")
  if(ARG_NAME)
    set(name ${ARG_NAME})
  else()
    string(REGEX REPLACE "^gelva2d_" "" name ${target})
  endif()
  set_target_properties(${target} PROPERTIES GELVA2D_DESCRIPTION "${ARG_DESCRIPTION}")
  get_target_property(type ${target} TYPE)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_20)
  else()
    target_compile_features(${target} PUBLIC cxx_std_20)
    # Only what the headers declare is the library's interface; inline functions and
    # template instances stay inside each shared library.
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME gelva2d_${name}
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR}
      VISIBILITY_INLINES_HIDDEN ON)
    if(BUILD_SHARED_LIBS)
      # A library that stays static in a shared build (code that the program completes at its
      # own link) may still go into a user's shared library.
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    if(type STREQUAL "SHARED_LIBRARY" AND NOT GELVA2D_SANITIZE)
      # A shared library links everything it uses: a symbol that none of its libraries defines
      # stops the link. (The sanitizers' run-time comes with the program instead.)
      target_link_options(${target} PRIVATE "LINKER:-z,defs")
    endif()
  endif()
  install(TARGETS ${target} EXPORT Gelva2DTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
                         ${CMAKE_INSTALL_INCLUDEDIR}/${GELVA2D_INCLUDE_SUBDIR})
  set_property(GLOBAL APPEND PROPERTY GELVA2D_INSTALLED_LIBRARIES ${target})
endfunction()

# A library that users link by its own name but whose code lives in the installed library HOST:
# Gelva2D::<NAME> and gelva2d-<NAME>.pc stand for HOST. Small parts of one layer share one
# library file this way (see "Installing" in docs/conventions.md); the folder adds its sources
# to HOST with target_sources.
#   gelva2d_install_library_within(<target> <host> [NAME <name>] DESCRIPTION <text>)
function(gelva2d_install_library_within target host)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${host})
  gelva2d_install_library(${target} ${ARGN})
endfunction()

# The public headers of each folder that holds the sources of an installed library, installed
# once. A library made of object libraries ($<TARGET_OBJECTS:part>) holds the sources of those.
# Called at the end, when every folder has added its sources.
function(_gelva2d_install_headers)
  get_property(libraries GLOBAL PROPERTY GELVA2D_INSTALLED_LIBRARIES)
  set(paths "")
  foreach(target IN LISTS libraries)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources "")
    endif()
    foreach(source IN LISTS sources)
      set(owner ${target})
      if(source MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
        set(owner ${CMAKE_MATCH_1})
        get_target_property(part_sources ${owner} SOURCES)
      else()
        set(part_sources ${source})
      endif()
      get_target_property(source_dir ${owner} SOURCE_DIR)
      foreach(part_source IN LISTS part_sources)
        get_filename_component(path "${part_source}" ABSOLUTE BASE_DIR "${source_dir}")
        list(APPEND paths ${path})
      endforeach()
    endforeach()
  endforeach()
  set(done_dirs "")
  foreach(path IN LISTS paths)
    get_filename_component(dir "${path}" DIRECTORY)
    if(dir IN_LIST done_dirs)
      continue()
    endif()
    list(APPEND done_dirs ${dir})
    file(RELATIVE_PATH relative_dir ${CMAKE_SOURCE_DIR} ${dir})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    foreach(regex IN LISTS GELVA2D_PRIVATE_HEADER_REGEXES)
      foreach(header IN LISTS headers)
        file(RELATIVE_PATH header_path ${CMAKE_SOURCE_DIR} ${header})
        if(header_path MATCHES "${regex}")
          list(REMOVE_ITEM headers ${header})
        endif()
      endforeach()
    endforeach()
    install(FILES ${headers}
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${GELVA2D_INCLUDE_SUBDIR}/${relative_dir})
  endforeach()
endfunction()

# Manual pages of the programs, made by help2man from each program's own --help and --version.
option(GELVA2D_MANUAL_PAGES "Make and install the programs' manual pages (needs help2man)" ON)
if(GELVA2D_MANUAL_PAGES)
  find_program(GELVA2D_HELP2MAN help2man REQUIRED)
endif()

# Installs a program into bin/ with its manual page, written at build time by help2man from what
# the program answers to --help and --version, so that the page cannot disagree with the
# program. SUMMARY is the page's one-line description (its NAME section). The program must
# answer both options without a display.
#   gelva2d_install_program(<target> SUMMARY <text>)
function(gelva2d_install_program target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SUMMARY" "")
  if(NOT ARG_SUMMARY)
    message(FATAL_ERROR "gelva2d_install_program(${target}): a SUMMARY for its manual page")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT GELVA2D_MANUAL_PAGES)
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${GELVA2D_HELP2MAN} --no-info --section=1 --name=${ARG_SUMMARY}
            --output=${page} $<TARGET_FILE:${target}>
    DEPENDS ${target}
    COMMENT "Writing the manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}-manual ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# The installed name of a dependency of an installed library: "PKG_CONFIG;<module>" and
# "FIND_PACKAGE;<arguments>" in out_pkg_config and out_find_package.
function(_gelva2d_describe_dependency library dependency out_pkg_config out_find_package)
  get_property(installed GLOBAL PROPERTY GELVA2D_INSTALLED_LIBRARIES)
  if(dependency IN_LIST installed)
    get_target_property(name ${dependency} EXPORT_NAME)
    set(${out_pkg_config} "gelva2d-${name}" PARENT_SCOPE)
    set(${out_find_package} "" PARENT_SCOPE)
    return()
  endif()
  get_property(known GLOBAL PROPERTY "GELVA2D_PKG_CONFIG_${dependency}" SET)
  if(NOT known)
    message(FATAL_ERROR
      "${library} is installed and links ${dependency}, which is neither an installed library "
      "nor a system library known to cmake/Gelva2DInstall.cmake: install it with "
      "gelva2d_install_library or describe it with gelva2d_map_dependency.")
  endif()
  get_property(pkg_config GLOBAL PROPERTY "GELVA2D_PKG_CONFIG_${dependency}")
  get_property(find_package GLOBAL PROPERTY "GELVA2D_FIND_PACKAGE_${dependency}")
  set(${out_pkg_config} "${pkg_config}" PARENT_SCOPE)
  set(${out_find_package} "${find_package}" PARENT_SCOPE)
endfunction()

# Writes the pkg-config file of one installed library; its prefix is filled in at install
# time, so that `cmake --install --prefix` and DESTDIR staging get it right. Appends the
# find_package arguments of its system dependencies to the variable named by out_find.
function(_gelva2d_write_pkg_config target out_find)
  get_target_property(name ${target} EXPORT_NAME)
  get_target_property(type ${target} TYPE)
  set(all_links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(all_links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  foreach(list_name all_links interface_links)
    if(NOT ${list_name})
      set(${list_name} "")
    endif()
    # Links added from another folder (target_link_libraries on a library of a folder above)
    # come between markers of that folder, "::@(<id>)" and "::@".
    list(FILTER ${list_name} EXCLUDE REGEX "^::@")
  endforeach()

  # Public links are those in the interface, except the link-only ones a static library
  # passes on for its private links.
  set(public "")
  foreach(link IN LISTS interface_links)
    if(NOT link MATCHES "^\\$<LINK_ONLY:")
      list(APPEND public ${link})
    endif()
  endforeach()
  set(requires "")
  set(requires_private "")
  set(finds "${${out_find}}")
  foreach(link IN LISTS all_links interface_links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "^\\$<")
      message(FATAL_ERROR "${target}: the pkg-config file cannot describe the link ${link}")
    endif()
    _gelva2d_describe_dependency(${target} ${link} module find)
    if(find)
      list(JOIN find " " find)
      list(APPEND finds "${find}")
    endif()
    # A static library needs its private dependencies at every link too.
    if(link IN_LIST public OR type STREQUAL "STATIC_LIBRARY")
      list(APPEND requires ${module})
    else()
      list(APPEND requires_private ${module})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES requires)
  list(REMOVE_DUPLICATES finds)
  list(REMOVE_ITEM requires_private ${requires})
  list(REMOVE_DUPLICATES requires_private)
  list(JOIN requires " " requires)
  list(JOIN requires_private " " requires_private)

  set(libs "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set(libs "-L\${libdir} -lgelva2d_${name}")
  endif()
  get_target_property(description ${target} GELVA2D_DESCRIPTION)
  if(NOT description)
    set(description "Gelva 2D library ${name}")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/pkgconfig/gelva2d-${name}.pc.in
"prefix=@GELVA2D_INSTALL_PREFIX@
exec_prefix=\${prefix}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: gelva2d-${name}
Description: ${description}
Version: ${PROJECT_VERSION}
Requires: ${requires}
Requires.private: ${requires_private}
Libs: ${libs}
Cflags: -I\${includedir} -I\${includedir}/${GELVA2D_INCLUDE_SUBDIR}
")
  set(${out_find} "${finds}" PARENT_SCOPE)
endfunction()

# The package files, the pkg-config files, the licence and the README. Call once, last.
function(gelva2d_install_package)
  _gelva2d_install_headers()
  get_property(libraries GLOBAL PROPERTY GELVA2D_INSTALLED_LIBRARIES)
  set(finds "")
  foreach(library IN LISTS libraries)
    _gelva2d_write_pkg_config(${library} finds)
  endforeach()

  set(pc_names "")
  foreach(library IN LISTS libraries)
    get_target_property(name ${library} EXPORT_NAME)
    list(APPEND pc_names gelva2d-${name}.pc)
  endforeach()
  install(CODE "
    set(GELVA2D_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(pcs \"\")
    foreach(pc IN ITEMS ${pc_names})
      configure_file(\"${CMAKE_BINARY_DIR}/pkgconfig/\${pc}.in\"
                     \"${CMAKE_BINARY_DIR}/pkgconfig/installed/\${pc}\" @ONLY)
      list(APPEND pcs \"${CMAKE_BINARY_DIR}/pkgconfig/installed/\${pc}\")
    endforeach()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
         TYPE FILE FILES \${pcs})
  ")

  set(GELVA2D_FIND_DEPENDENCIES "")
  foreach(find IN LISTS finds)
    string(APPEND GELVA2D_FIND_DEPENDENCIES "find_dependency(${find})\n")
  endforeach()
  # Where the shipped scene files are, for programs that load one (Gelva2D_SCENES_DIR).
  set(GELVA2D_SCENES_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/gelva2d/scenes)
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/Gelva2DConfig.cmake.in
    ${CMAKE_BINARY_DIR}/Gelva2DConfig.cmake
    INSTALL_DESTINATION ${GELVA2D_CMAKE_DIR}
    PATH_VARS GELVA2D_SCENES_INSTALL_DIR)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/Gelva2DConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(EXPORT Gelva2DTargets NAMESPACE Gelva2D:: DESTINATION ${GELVA2D_CMAKE_DIR})
  install(FILES ${CMAKE_BINARY_DIR}/Gelva2DConfig.cmake ${CMAKE_BINARY_DIR}/Gelva2DConfigVersion.cmake
    ${CMAKE_SOURCE_DIR}/cmake/modules/FindPixman.cmake
    DESTINATION ${GELVA2D_CMAKE_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()
