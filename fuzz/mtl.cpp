// Reads a material library through an OBJ file that names it and uses its materials.

#include "fuzz/Obj.h"

namespace {

constexpr std::string_view Model = "mtllib materials.mtl\n"
                                   "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 1\n"
                                   "g front\nusemtl red\nf 1 2 3\n"
                                   "g back\nusemtl blue\nf 1 3 2 4\n"
                                   "g plain\nusemtl default\nf 2 3 4\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Fuzzing::Folder folder;
    static const std::string model =
        folder.Write("model.obj", Fuzzing::BytesOf(reinterpret_cast<const std::uint8_t*>(Model.data()), Model.size()));
    folder.Write("materials.mtl", Fuzzing::BytesOf(data, size));
    Fuzzing::ReadAndWrite(folder, model);
    return 0;
}
