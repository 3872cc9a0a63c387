#pragma once
/* The suite's self-protection driver as its clients see it. Plain C: the
   driver includes it too. */

/* Win32 name of the device. */
#define TARNIS_SELFPROTECTION_DEVICE L"\\\\.\\TarnisSelfProtection"

/* Input: the 32-bit id of a process. Output: a 32-bit answer; non-zero
   vouches for that process. Device type 0x22, function 0x813, buffered,
   any access. */
#define IOCTL_SELFPROTECTION_QUERY_PROCESS 0x0022204C
