// Everything the program may call of our window system, in one include.
#pragma once

#include "platform/api/file.h"
#include "platform/api/lines.h"
#include "platform/api/memory.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/picture.h"
#include "platform/api/process.h"
#include "platform/api/text.h"
#include "platform/api/types.h"
#include "platform/api/window.h"
