# Writes the face file FACE into OUTPUT as the bytes behind rsq::web::GraphFace().
file(READ ${FACE} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "#include \"web/graph_face.h\"

namespace rsq::web {

namespace {

const uint8_t kFace[] = {
${bytes}
};

}  // namespace

std::span<const uint8_t> GraphFace() { return kFace; }

}  // namespace rsq::web
")
