// Stands in for the framework's static control class: a CWnd over a STATIC control,
// which handles no message of its own.
#pragma once

#include "framework/cwnd.h"

class CStatic : public CWnd {};
