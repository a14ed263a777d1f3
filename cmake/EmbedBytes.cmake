# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=symbol [-DNAMESPACE=ns] -P EmbedBytes.cmake
# Writes a C++ source holding INPUT's bytes as `const std::uint8_t NAMESPACE::NAME[]` (app::embedded
# unless named) and their count as NAME##Size, so that a program carries a committed file inside
# itself. The source is only rewritten when its text changes.
if(NOT DEFINED NAMESPACE)
  set(NAMESPACE app::embedded)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen a line (CMake's expressions have no repeat counts).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
cmake_path(GET INPUT FILENAME source_name)
file(WRITE "${OUTPUT}.new"
     "// Made by the build from ${source_name} (cmake/EmbedBytes.cmake).\n"
     "#include <cstddef>\n#include <cstdint>\n\n"
     "namespace ${NAMESPACE} {\n"
     "extern const std::uint8_t ${NAME}[] = {\n    ${bytes}\n};\n"
     "extern const std::size_t ${NAME}Size = ${size};\n"
     "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
