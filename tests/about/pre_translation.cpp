// Queued input and timers go through the framework's pre-translation, as the program's
// entry point arranges it.
#include "core/window.h"
#include "framework/afxwin.h"

#include <gtest/gtest.h>

namespace {

class PreTranslation : public testing::Environment {
public:
    void SetUp() override
    {
        win32layer::SetPreTranslateHook([](MSG* msg) { return AfxGetApp() && AfxGetApp()->PreTranslateMessage(msg); });
    }
    void TearDown() override { win32layer::SetPreTranslateHook(nullptr); }
};

[[maybe_unused]] testing::Environment* const preTranslation = testing::AddGlobalTestEnvironment(new PreTranslation);

} // namespace
