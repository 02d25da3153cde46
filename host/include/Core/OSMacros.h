// Symbol visibility of the host library: exported while building it, imported by its clients.
#pragma once

#if defined(_WIN32)
#define XI_WIN
#define XI_EXPORT __declspec(dllexport)
#define XI_IMPORT __declspec(dllimport)
#else
#define XI_EXPORT __attribute__((visibility("default")))
#define XI_IMPORT __attribute__((visibility("default")))
#endif

#if defined(ADSKHOST_BUILDING)
#define ADSK_HOST_API XI_EXPORT
#else
#define ADSK_HOST_API XI_IMPORT
#endif
