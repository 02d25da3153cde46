// Everything the add-in needs from the operating system, one header per facility.
#pragma once

#include "platform/files.h"
#include "platform/numeric_locale.h"
#include "platform/unicode.h"
