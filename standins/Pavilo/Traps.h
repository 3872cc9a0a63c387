#pragma once
// Placeholder operation positions. A class lists PV_TRAPS("Name") among its
// members: every ReservedN position of its interfaces then ends the process
// with "interface Name slot N" (see Trap), so an index drift in a caller
// shows at once. Positions a base does not reserve are plain members.
#include "Store.h"

#define PV_TRAP(name, n) \
    HRESULT STDMETHODCALLTYPE Reserved##n() { ::pv::Trap(name, n); }

#define PV_TRAPS(name) \
    PV_TRAP(name, 0) \
    PV_TRAP(name, 1) \
    PV_TRAP(name, 2) \
    PV_TRAP(name, 3) \
    PV_TRAP(name, 4) \
    PV_TRAP(name, 5) \
    PV_TRAP(name, 6) \
    PV_TRAP(name, 7) \
    PV_TRAP(name, 8) \
    PV_TRAP(name, 9) \
    PV_TRAP(name, 10) \
    PV_TRAP(name, 11) \
    PV_TRAP(name, 12) \
    PV_TRAP(name, 13) \
    PV_TRAP(name, 14) \
    PV_TRAP(name, 15) \
    PV_TRAP(name, 16) \
    PV_TRAP(name, 17) \
    PV_TRAP(name, 18) \
    PV_TRAP(name, 19) \
    PV_TRAP(name, 20) \
    PV_TRAP(name, 21) \
    PV_TRAP(name, 22) \
    PV_TRAP(name, 23) \
    PV_TRAP(name, 24) \
    PV_TRAP(name, 25) \
    PV_TRAP(name, 26) \
    PV_TRAP(name, 27) \
    PV_TRAP(name, 28) \
    PV_TRAP(name, 29) \
    PV_TRAP(name, 30) \
    PV_TRAP(name, 31) \
    PV_TRAP(name, 32) \
    PV_TRAP(name, 33) \
    PV_TRAP(name, 34) \
    PV_TRAP(name, 35) \
    PV_TRAP(name, 36) \
    PV_TRAP(name, 37) \
    PV_TRAP(name, 38) \
    PV_TRAP(name, 39) \
    PV_TRAP(name, 40) \
    PV_TRAP(name, 41) \
    PV_TRAP(name, 42) \
    PV_TRAP(name, 43) \
    PV_TRAP(name, 44) \
    PV_TRAP(name, 45) \
    PV_TRAP(name, 46) \
    PV_TRAP(name, 47) \
    PV_TRAP(name, 48) \
    PV_TRAP(name, 49) \
    PV_TRAP(name, 50) \
    PV_TRAP(name, 51) \
    PV_TRAP(name, 52) \
    PV_TRAP(name, 53) \
    PV_TRAP(name, 54) \
    PV_TRAP(name, 55) \
    PV_TRAP(name, 56) \
    PV_TRAP(name, 57) \
    PV_TRAP(name, 58) \
    PV_TRAP(name, 59) \
    PV_TRAP(name, 60) \
    PV_TRAP(name, 61) \
    PV_TRAP(name, 62) \
    PV_TRAP(name, 63) \
    PV_TRAP(name, 64) \
    PV_TRAP(name, 65) \
    PV_TRAP(name, 66) \
    PV_TRAP(name, 67) \
    PV_TRAP(name, 68) \
    PV_TRAP(name, 69) \
    PV_TRAP(name, 70) \
    PV_TRAP(name, 71) \
    PV_TRAP(name, 72) \
    PV_TRAP(name, 73) \
    PV_TRAP(name, 74) \
    PV_TRAP(name, 75) \
    PV_TRAP(name, 76) \
    PV_TRAP(name, 77) \
    PV_TRAP(name, 78) \
    PV_TRAP(name, 79) \
    PV_TRAP(name, 80) \
    PV_TRAP(name, 81) \
    PV_TRAP(name, 82) \
    PV_TRAP(name, 83) \
    PV_TRAP(name, 84) \
    PV_TRAP(name, 85) \
    PV_TRAP(name, 86) \
    PV_TRAP(name, 87) \
    PV_TRAP(name, 88) \
    PV_TRAP(name, 89) \
    PV_TRAP(name, 90) \
    PV_TRAP(name, 91)
