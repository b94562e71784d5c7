// Everything the dialog program uses of the platform: the application
// object, windows, dialogs, message maps, strings and resources.
#pragma once

#include "platform/cstring.h"
#include "platform/message_map.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/win_types.h"
#include "platform/winapp.h"
#include "platform/window.h"
