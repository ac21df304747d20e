// The media pane's wrapper is creatable from its run-time class, as a control wrapper
// of the framework is.
#include "mediapane/mediaplayer2.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RunTimeClasses, TheMediaPaneIsCreatableFromItsRunTimeClass)
{
    const CRuntimeClass* runtimeClass = &CMediaPlayer2::classCMediaPlayer2;
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "CMediaPlayer2");
    EXPECT_EQ(runtimeClass->m_pBaseClass, &CWnd::classCWnd);
    std::unique_ptr<CObject> pane(runtimeClass->CreateObject());
    ASSERT_NE(dynamic_cast<CMediaPlayer2*>(pane.get()), nullptr);
    EXPECT_EQ(pane->GetRuntimeClass(), runtimeClass);
}

} // namespace
