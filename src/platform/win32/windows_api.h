// The one place that includes <windows.h>, with the settings every Win32 source of ours needs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0601 // Windows 7: GetTimeFormatEx and friends
#include <windows.h>
