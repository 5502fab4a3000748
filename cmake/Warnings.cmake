# Warning set for the project's own targets (third-party headers come in as
# system includes and stay quiet).
add_library(qv_warnings INTERFACE)
target_compile_options(qv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wmissing-declarations -Wcast-qual -Wformat=2
  -Wundef -Wvla)
# g++ 12 reports false -Wrestrict, -Wstringop-overflow and -Warray-bounds warnings inside
# std::string and std::vector (concatenation, insert) when optimising; the debug builds
# keep them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(qv_warnings INTERFACE
    $<$<CONFIG:Release>:-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds>)
endif()
if(QV_WARNINGS_AS_ERRORS)
  target_compile_options(qv_warnings INTERFACE -Werror)
endif()
