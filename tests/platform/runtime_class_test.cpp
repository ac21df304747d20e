// Run-time classes: a class declared creatable names itself and its base, and makes
// objects of its own class.
#include "framework/afxwin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CCreatableWnd : public CWnd {
    DECLARE_DYNCREATE(CCreatableWnd)
};

IMPLEMENT_DYNCREATE(CCreatableWnd, CWnd)

TEST(RunTimeClasses, AClassIsCreatableFromItsRunTimeClass)
{
    const CRuntimeClass* runtimeClass = &CCreatableWnd::classCCreatableWnd;
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "CCreatableWnd");
    EXPECT_EQ(runtimeClass->m_pBaseClass, &CWnd::classCWnd);
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    ASSERT_NE(dynamic_cast<CCreatableWnd*>(object.get()), nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), runtimeClass);
}

} // namespace
