#pragma once
// Calling conventions shared by the library, the suite and the engine.
//
//  - COM methods (every IUnknown-derived interface): __stdcall (STDMETHODCALLTYPE).
//  - Exported functions of the library, the engine and the suite libraries,
//    and the function entries of the suite libraries' export tables: __stdcall
//    (VN_API). The library's module definition exports them undecorated.
//  - Non-COM interfaces (plain abstract classes handed out by the suite's
//    libraries): __stdcall methods (VN_METHOD).
//  - A non-COM interface whose table ends with "the destructor": one slot,
//    called as the host's compiler calls a virtual destructor: __thiscall
//    (`this` in ECX) with one flags argument that the callee pops
//    (VN_DESTRUCTOR). The object is ours, so the slot deletes it whatever
//    the flags say. Never a C++ virtual destructor here: this compiler
//    gives one two slots (complete and deleting), one too many.
#include <windows.h>
#include <unknwn.h>

#define VN_API __stdcall
#define VN_METHOD __stdcall
#define VN_DESTRUCTOR __thiscall

// Declares an interface identifier both as IID_<name> and for __uuidof(name).
// Use at global scope; `type` may be namespace-qualified.
#define VN_DEFINE_IID(type, name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)         \
    __CRT_UUID_DECL(type, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                  \
    inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};

// A vtable position that the library never calls. Keeps the operation
// positions of a shared interface exact.
#define VN_RESERVED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE Reserved##n() = 0;
