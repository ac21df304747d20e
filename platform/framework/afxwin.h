// The framework, in one include, as the program's code expects it.
#pragma once

#include "framework/cdc.h"
#include "framework/cdialog.h"
#include "framework/cstatic.h"
#include "framework/cstring.h"
#include "framework/cwinapp.h"
#include "framework/cwnd.h"
#include "framework/exceptions.h"
#include "framework/gdiobj.h"
#include "framework/geometry.h"
#include "framework/msgmap.h"
#include "framework/object.h"
#include "win32/windows.h"
