#include "core/util/BitmapSave.h"

#include <gdiplus.h>

#include <memory>
#include <vector>

namespace varnolith {

namespace {

namespace gp = Gdiplus::DllExports;

struct GdipImageDeleter {
    void operator()(Gdiplus::GpImage* image) const noexcept { gp::GdipDisposeImage(image); }
};
using UniqueGdipImage = std::unique_ptr<Gdiplus::GpImage, GdipImageDeleter>;

// The first installed encoder of that MIME type.
bool FindEncoder(const wchar_t* mimeType, CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    if (gp::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0 || bytes == 0)
        return false;
    std::vector<BYTE> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && ::lstrcmpW(codecs[i].MimeType, mimeType) == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

BOOL SaveBitmap(const wchar_t* path, HBITMAP bitmap, const wchar_t* mimeType)
{
    if (!path || !*path || !bitmap)
        return FALSE;
    CLSID encoder = {};
    if (!FindEncoder(mimeType, encoder))
        return FALSE;
    Gdiplus::GpBitmap* created = nullptr;
    if (gp::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &created) != Gdiplus::Ok || !created)
        return FALSE;
    UniqueGdipImage image(created);
    return gp::GdipSaveImageToFile(image.get(), path, &encoder, nullptr) == Gdiplus::Ok;
}

} // namespace

BOOL SaveBitmapAsBmp(const wchar_t* path, HBITMAP bitmap)
{
    return SaveBitmap(path, bitmap, L"image/bmp");
}

BOOL SaveBitmapAsPng(const wchar_t* path, HBITMAP bitmap)
{
    return SaveBitmap(path, bitmap, L"image/png");
}

BOOL SaveBitmapAsJpeg(const wchar_t* path, HBITMAP bitmap)
{
    return SaveBitmap(path, bitmap, L"image/jpeg");
}

} // namespace varnolith
