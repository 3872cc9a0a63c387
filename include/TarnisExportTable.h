#pragma once
// The function table that a suite library's InitLibs fills, and the two
// exports the library binds on every suite library that has them.
#include "VarnolithAbi.h"

enum : LONG { TARNIS_EXPORT_TABLE_CAPACITY = 256 };

// The caller sets count to the capacity; InitLibs writes how many entries it
// filled. Entry k (from 1) is functions[k - 1] and may be called only when
// count >= k and the address is set.
struct TarnisExportTable {
    LONG count;
    void* functions[TARNIS_EXPORT_TABLE_CAPACITY];
};
static_assert(sizeof(void*) != 4 || sizeof(TarnisExportTable) == 1028, "TarnisExportTable layout");

// 0 is success; anything else means the library cannot be used.
typedef int(VN_API* PFN_TarnisInitLibs)(TarnisExportTable* table);
typedef HRESULT(VN_API* PFN_TarnisCreateObject)(REFIID iid, void** out);
