#pragma once
// For test programs that open a GL context. The GL driver (Mesa, LLVM) keeps allocations past
// exit and unloads its modules, so LeakSanitizer could neither name nor suppress them. Include
// this in exactly one source of such a program: it opens a context of each API once before the
// tests, keeps every module loaded from then on, and names the driver's libraries as known
// leakers. Leaks in our own code are still reported. Also: where such tests write their PNGs.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Window.h"
#include "tests/support/RenderOutput.h"

namespace brickfall_test_support {

/// Keeps every loaded module (the GL driver's too) mapped until exit.
inline void PinLoadedModules() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class GlDriverPin : public ::testing::Environment {
public:
    void SetUp() override {
        for (engine::GlApi api : {engine::GlApi::Core33, engine::GlApi::Gles30}) {
            engine::WindowDesc desc;
            desc.headless = true;
            desc.api = api;
            auto window = engine::Window::Create(desc);
            PinLoadedModules();
        }
    }
};

const auto* const kGlDriverPin = ::testing::AddGlobalTestEnvironment(new GlDriverPin);

}  // namespace brickfall_test_support

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libglapi\n";
}
