#pragma once
// Bounded reads of the PE reader: nothing outside the file is ever asked
// for, and every failure is recorded in the thread's error record.
#include "core/sign/ZrImageHlp.h"

// size bytes at offset, read directly.
BOOL ImageReadAt(ImageHlpContext* context, ULONGLONG offset, void* buffer, DWORD size);
// size bytes at offset through the header window: small neighbouring reads
// of the header phase touch the file only when they leave the window.
BOOL ImageWindowRead(ImageHlpContext* context, ULONGLONG offset, void* buffer, DWORD size);
