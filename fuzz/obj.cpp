// Reads an OBJ file into meshes and a body, inspects them, writes them to another file and releases them.

#include "fuzz/Obj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Fuzzing::Folder folder;
    Fuzzing::ReadAndWrite(folder, folder.Write("model.obj", Fuzzing::BytesOf(data, size)));
    return 0;
}
