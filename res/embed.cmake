# Turns a binary file into a C++ array, as a resource compiler links it in.
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${NAME}; do not edit.\n#include \"res/resources.h\"\n\nnamespace {\nconst std::uint8_t kBytes[] = {${bytes}};\n}\n\nstd::span<const std::uint8_t> ${FUNCTION}() { return kBytes; }\n")
