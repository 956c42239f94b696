# The browser build: the same project compiled by Emscripten (emcmake cmake) for WebAssembly.
# `make web` configures it into build-web/ and assembles the site in build-web/site/ (web/).
#
# What differs from the native build is chosen here and in the folders' CMakeLists.txt through
# GELVA2D_WEB, never by #ifdef in the code:
# - the platform's web part (window/platform/web/) stands in for its X11 part, and the GL the
#   drawing code calls is our fixed-function subset on WebGL (window/platform/web/gl/);
# - frames run on the one thread a static page has (scene/scene_parallel_serial.cpp);
# - the C libraries the platform's lower parts use (zlib, libpng, pixman) are compiled from
#   Debian's sources, fetched by scripts/fetch-web-libraries.sh into GELVA2D_WEB_LIBRARY_SOURCES;
# - toml++ is header-only and is taken from the machine's Debian package.
# find_package() of those libraries finds the ones made here (CMake's package redirects), so the
# folders' CMakeLists.txt name the same imported targets in both builds.

set(GELVA2D_WEB ON)
enable_language(C)

# Neither tests nor benchmarks nor the Python module run inside the browser: the tests of the web
# build are native programs and browser tests (tests/web/), built by the native build.
set(GELVA2D_TESTS OFF CACHE BOOL "" FORCE)
set(GELVA2D_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(GELVA2D_PYTHON OFF CACHE BOOL "" FORCE)
set(GELVA2D_MANUAL_PAGES OFF CACHE BOOL "" FORCE)

set(GELVA2D_WEB_LIBRARY_SOURCES "" CACHE PATH
  "Debian's sources of zlib, libpng and pixman (scripts/fetch-web-libraries.sh DIR)")
foreach(package zlib libpng1.6 pixman)
  if(NOT EXISTS "${GELVA2D_WEB_LIBRARY_SOURCES}/${package}/.unpacked")
    message(FATAL_ERROR "The browser build needs Debian's source of ${package}: run "
      "scripts/fetch-web-libraries.sh DIR and configure with -DGELVA2D_WEB_LIBRARY_SOURCES=DIR "
      "(make web does both)")
  endif()
endforeach()

# Every program: memory that grows as scenes do, and C++ exceptions caught where the code catches
# them (only the scene-file reader does, around toml++'s parser; the other files are compiled
# without, so their code carries no landing pads).
add_link_options(-sALLOW_MEMORY_GROWTH=1 -fexceptions)

# The programs for Node.js (gelva2d-sim): the machine's files through Node's file system, its
# environment, standard output written as bytes, the exit status passed on.
set(node_environment ${CMAKE_BINARY_DIR}/web-libraries/node_environment.js)
file(WRITE ${node_environment} [[
// The environment of the Node.js process is the program's (GELVA2D_THREADS, TERM, ...).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () { Object.assign(ENV, process.env); });
]])
set(GELVA2D_WEB_NODE_LINK_OPTIONS
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${node_environment}")

# The demo in the page: the page (web/page/) loads it with its own Module object, fetches scene
# files into its file system and reads window.gelva2d through the exported runtime methods.
#
# The framework's frame loop blocks, as on the desktop; Asyncify lets it give control back to the
# page where it waits (after each frame, in the real-time pacing's sleep and in the start-up
# question) and take it up again. Asyncify instruments the functions that may be on the stack
# when the program waits. By default it counts every indirect call as one that may wait, which
# instruments nearly the whole program, the simulation included (794 functions; the program
# 1,198 kB instead of 856 kB, and the 1,000-body pile's frames slower). Here indirect calls count
# as not waiting, and the two that do are named: main calls the frame procedure OPENGL_DRAW
# through a pointer, which waits through the pacing's sleep pointer (the optimiser folds the
# frame loop into main and the pacing into OPENGL_DRAW). The browser tests run with pacing on,
# so a wait that is missed fails them.
set(GELVA2D_WEB_DEMO_LINK_OPTIONS
  -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1
  "-sASYNCIFY_ADD=[main,OPENGL_DRAW()]" -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency]")

# Third-party C code keeps its own warnings to itself.
function(gelva2d_web_c_library target directory)
  list(TRANSFORM ARGN PREPEND "${directory}/" OUTPUT_VARIABLE files)
  add_library(${target} STATIC ${files})
  target_compile_options(${target} PRIVATE -w -Wno-error)
  target_include_directories(${target} PUBLIC "${directory}")
endfunction()

set(sources ${GELVA2D_WEB_LIBRARY_SOURCES})

gelva2d_web_c_library(gelva2d_web_zlib ${sources}/zlib
  adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c
  inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
add_library(ZLIB::ZLIB ALIAS gelva2d_web_zlib)

# libpng with its prebuilt configuration (every feature, no hardware-specific code).
set(png_config ${CMAKE_BINARY_DIR}/web-libraries/png)
configure_file(${sources}/libpng1.6/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h
  COPYONLY)
gelva2d_web_c_library(gelva2d_web_png ${sources}/libpng1.6
  png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c
  pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
target_include_directories(gelva2d_web_png PUBLIC ${png_config})
target_link_libraries(gelva2d_web_png PUBLIC gelva2d_web_zlib)
add_library(PNG::PNG ALIAS gelva2d_web_png)

# pixman without SIMD code, and without thread-local caches: the page has one thread.
set(pixman_config ${CMAKE_BINARY_DIR}/web-libraries/pixman)
file(STRINGS ${sources}/pixman/meson.build pixman_version_line REGEX "^ *version *: *'[0-9.]+'"
  LIMIT_COUNT 1)
string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" pixman_version "${pixman_version_line}")
set(PIXMAN_VERSION_MAJOR ${CMAKE_MATCH_1})
set(PIXMAN_VERSION_MINOR ${CMAKE_MATCH_2})
set(PIXMAN_VERSION_MICRO ${CMAKE_MATCH_3})
configure_file(${sources}/pixman/pixman/pixman-version.h.in ${pixman_config}/pixman-version.h
  @ONLY)
file(WRITE ${pixman_config}/config.h.in [[
#define PACKAGE "pixman"
#define PIXMAN_NO_TLS 1
#define HAVE_BUILTIN_CLZ 1
#define SIZEOF_LONG 4
]])
configure_file(${pixman_config}/config.h.in ${pixman_config}/config.h COPYONLY)
set(pixman_files)
foreach(name access access-accessors arm bits-image combine-float combine32 conical-gradient
    edge edge-accessors fast-path filter general glyph gradient-walker image implementation
    linear-gradient matrix mips noop ppc radial-gradient region16 region32 solid-fill timer trap
    utils x86)
  list(APPEND pixman_files pixman/pixman-${name}.c)
endforeach()
gelva2d_web_c_library(gelva2d_web_pixman ${sources}/pixman ${pixman_files} pixman/pixman.c)
target_include_directories(gelva2d_web_pixman PUBLIC ${sources}/pixman/pixman ${pixman_config})
target_compile_definitions(gelva2d_web_pixman PRIVATE HAVE_CONFIG_H)
add_library(PkgConfig::PIXMAN ALIAS gelva2d_web_pixman)

# toml++ from the Debian package: its folder alone, not the machine's /usr/include.
set(toml_include ${CMAKE_BINARY_DIR}/web-libraries/toml)
file(MAKE_DIRECTORY ${toml_include})
file(CREATE_LINK /usr/include/toml++ ${toml_include}/toml++ SYMBOLIC)
add_library(gelva2d_web_tomlplusplus INTERFACE)
target_include_directories(gelva2d_web_tomlplusplus SYSTEM INTERFACE ${toml_include})
add_library(tomlplusplus::tomlplusplus ALIAS gelva2d_web_tomlplusplus)

# find_package() finds the libraries above. OpenGL::GL and OpenGL::GLU are our GL on WebGL,
# made by window/platform/CMakeLists.txt.
foreach(package Pixman PNG ZLIB tomlplusplus OpenGL)
  string(TOLOWER ${package} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake
    "# ${package} of the browser build: see cmake/Gelva2DWeb.cmake.\n")
endforeach()
