// libFuzzer entry: every input goes through the .vox reader, the model import and the writer.
#include <cstddef>
#include <cstdint>

#include "tools/fuzz/VoxFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Frangor::fuzz::CheckVoxInput({data, size});
    return 0;
}
