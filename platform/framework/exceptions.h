// Stands in for the framework's exceptions: thrown by pointer, deleted by whoever
// catches them with Delete, and reported by the dispatcher with ReportError when they
// leave a message handler.
#pragma once

#include "framework/cstring.h"
#include "framework/dispatch.h"
#include "win32/winuser.h"

class CException {
public:
    virtual ~CException() = default;
    // Copies the text of the failure into the buffer; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT size, UINT* helpContext = nullptr) const;
    virtual int ReportError(UINT type = MB_OK | MB_ICONEXCLAMATION, UINT messageId = 0) const;
    void Delete() { delete this; }

protected:
    virtual CString Describe() const = 0;
};

// A failed call on an ActiveX control: the control's own description of what failed.
class COleDispatchException : public CException {
public:
    explicit COleDispatchException(CString description)
        : m_strDescription(std::move(description))
    {
    }

    CString m_strDescription;

protected:
    CString Describe() const override { return m_strDescription; }
};

// A failure of the container itself (no control behind a window, a wrong argument).
class COleException : public CException {
public:
    explicit COleException(CString description)
        : m_description(std::move(description))
    {
    }

protected:
    CString Describe() const override { return m_description; }

private:
    CString m_description;
};
