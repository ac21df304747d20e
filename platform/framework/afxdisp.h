// The framework's ActiveX support, in one include: dispatch types, event sink maps.
#pragma once

#include "framework/dispatch.h"
#include "framework/eventsink.h"
