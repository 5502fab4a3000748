# The Debian packages the platform layer stands on (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(CURL 7.88 REQUIRED)
find_package(OpenSSL 3.0 REQUIRED)
find_package(muparser 2.3 REQUIRED CONFIG)
find_package(glm 0.9.9 REQUIRED CONFIG)
find_package(PNG 1.6 REQUIRED)
find_package(libjpeg-turbo 2.1 REQUIRED CONFIG)
find_package(fmt 9 REQUIRED CONFIG)
find_package(spdlog 1.10 REQUIRED CONFIG)
find_package(CLI11 2.1 REQUIRED CONFIG)
find_package(tsl-ordered-map REQUIRED CONFIG)
find_package(utf8cpp REQUIRED CONFIG)
find_package(ICU REQUIRED COMPONENTS uc i18n)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile>=1.1)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip>=1.7)
# The circuit solve's sparse LU: SuiteSparse KLU (Debian ships no CMake package for it).
find_path(KLU_INCLUDE_DIR klu.h PATH_SUFFIXES suitesparse REQUIRED)
find_library(KLU_LIBRARY klu REQUIRED)
add_library(qv_klu INTERFACE)
target_include_directories(qv_klu SYSTEM INTERFACE ${KLU_INCLUDE_DIR})
target_link_libraries(qv_klu INTERFACE ${KLU_LIBRARY})
# The JSON readers' parser: RapidJSON's SAX reader (header-only; Debian's CMake file names
# no target). Its folder is named only when it is not a default one, so that compile
# commands stay as they are.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/reader.h REQUIRED)
add_library(qv_rapidjson INTERFACE)
if(NOT RAPIDJSON_INCLUDE_DIR IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  target_include_directories(qv_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
endif()
# The renderer: OpenGL 3.3 core through EGL (Mesa's surfaceless llvmpipe without a GPU),
# glyphs from FreeType shaped by HarfBuzz, the font file found through fontconfig.
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Freetype 2.12 REQUIRED)
find_package(harfbuzz REQUIRED CONFIG)
find_package(Fontconfig REQUIRED)

add_library(qv_platform_deps INTERFACE)
target_link_libraries(qv_platform_deps INTERFACE
  nlohmann_json::nlohmann_json CURL::libcurl OpenSSL::Crypto muparser::muparser glm::glm
  PNG::PNG libjpeg-turbo::turbojpeg PkgConfig::SNDFILE PkgConfig::LIBZIP
  tsl::ordered_map utf8cpp ICU::uc ICU::i18n spdlog::spdlog fmt::fmt Threads::Threads
  OpenGL::OpenGL OpenGL::EGL Freetype::Freetype harfbuzz::harfbuzz Fontconfig::Fontconfig
  qv_rapidjson)
target_compile_definitions(qv_platform_deps INTERFACE
  OPENSSL_API_COMPAT=30000 OPENSSL_NO_DEPRECATED GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS
  GL_GLEXT_PROTOTYPES)

# The local learning platform (quorvanta serve) and the tests' loopback servers.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib>=0.11)
# The program's window (quorvanta play --window).
find_package(SDL2 2.26 REQUIRED CONFIG)
if(QV_BUILD_TESTS)
  find_package(GTest 1.12 REQUIRED)
  include(GoogleTest)
endif()
if(QV_BUILD_BENCHMARKS)
  find_package(benchmark 1.7 REQUIRED)
endif()
