#include "Picture.h"

#include "Store.h"

#include <algorithm>
#include <cstring>

namespace pv {

namespace {

const size_t kMostScaled = 96;

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buf[16384];
    DWORD got = 0;
    while (::ReadFile(file, buf, sizeof(buf), &got, nullptr) && got > 0 && bytes.size() < (64u << 20))
        bytes.append(buf, got);
    ::CloseHandle(file);
    return bytes;
}

BYTE Premultiplied(DWORD channel, DWORD alpha)
{
    return static_cast<BYTE>((channel * alpha + 127) / 255);
}

class MemoryDc {
public:
    explicit MemoryDc(HDC like) : m_dc(::CreateCompatibleDC(like)) {}
    ~MemoryDc()
    {
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

} // namespace

std::shared_ptr<Picture> Picture::Load(const std::wstring& path, int frames)
{
    const std::string bytes = ReadAll(path);
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (bytes.size() < sizeof(fh) + sizeof(ih) || frames < 1)
        return nullptr;
    std::memcpy(&fh, bytes.data(), sizeof(fh));
    std::memcpy(&ih, bytes.data() + sizeof(fh), sizeof(ih));
    const long width = ih.biWidth;
    const long height = ih.biHeight < 0 ? -ih.biHeight : ih.biHeight;
    const bool plain = ih.biCompression == BI_RGB || ih.biCompression == BI_BITFIELDS;
    if (fh.bfType != 0x4D42 || ih.biBitCount != 32 || !plain || width <= 0 || height <= 0 || width > 8192 ||
        height > 8192 || width % frames != 0)
        return nullptr;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (fh.bfOffBits > bytes.size() || bytes.size() - fh.bfOffBits < size * 4)
        return nullptr;
    std::vector<DWORD> pixels(size);
    const bool bottomUp = ih.biHeight > 0;
    for (long y = 0; y < height; ++y) {
        const long from = bottomUp ? height - 1 - y : y;
        const BYTE* row =
            reinterpret_cast<const BYTE*>(bytes.data()) + fh.bfOffBits + static_cast<size_t>(from) * width * 4;
        for (long x = 0; x < width; ++x) {
            const BYTE* p = row + x * 4; // B, G, R, A
            const DWORD a = p[3];
            pixels[static_cast<size_t>(y) * width + x] = (a << 24) | (DWORD{Premultiplied(p[2], a)} << 16) |
                                                         (DWORD{Premultiplied(p[1], a)} << 8) | Premultiplied(p[0], a);
        }
    }
    return std::shared_ptr<Picture>(new Picture(width / frames, height, frames, std::move(pixels)));
}

Picture::Picture(int width, int height, int frames, std::vector<DWORD> pixels)
    : m_width(width), m_height(height), m_frames(frames), m_pixels(std::move(pixels))
{
}

Picture::~Picture()
{
    for (auto& s : m_scaled)
        ::DeleteObject(s.second);
}

HBITMAP Picture::Scaled(int frame, int width, int height) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto key = std::make_tuple(frame, width, height);
    auto it = m_scaled.find(key);
    if (it != m_scaled.end())
        return it->second;
    if (m_scaled.size() >= kMostScaled) {
        for (auto& s : m_scaled)
            ::DeleteObject(s.second);
        m_scaled.clear();
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return nullptr;
    DWORD* out = static_cast<DWORD*>(bits);
    const int stride = m_width * m_frames;
    const int left = frame * m_width;
    // Each drawn pixel is the average of the pixels it covers (at least one).
    for (int y = 0; y < height; ++y) {
        const int y0 = y * m_height / height;
        const int y1 = (std::max)(y0 + 1, ((y + 1) * m_height + height - 1) / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * m_width / width;
            const int x1 = (std::max)(x0 + 1, ((x + 1) * m_width + width - 1) / width);
            DWORD sum[4] = {0, 0, 0, 0};
            DWORD count = 0;
            for (int sy = y0; sy < y1 && sy < m_height; ++sy) {
                for (int sx = x0; sx < x1 && sx < m_width; ++sx) {
                    const DWORD p = m_pixels[static_cast<size_t>(sy) * stride + left + sx];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                    ++count;
                }
            }
            DWORD value = 0;
            for (int c = 0; c < 4 && count; ++c)
                value |= ((sum[c] + count / 2) / count) << (8 * c);
            out[static_cast<size_t>(y) * width + x] = value;
        }
    }
    m_scaled[key] = bitmap;
    return bitmap;
}

void Picture::Draw(HDC dc, const RECT& dest, int frame) const
{
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return;
    HBITMAP bitmap = Scaled((std::max)(0, (std::min)(frame, m_frames - 1)), width, height);
    if (!bitmap)
        return;
    MemoryDc memory(dc);
    if (!memory.Get())
        return;
    HGDIOBJ old = ::SelectObject(memory.Get(), bitmap);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, dest.left, dest.top, width, height, memory.Get(), 0, 0, width, height, blend);
    ::SelectObject(memory.Get(), old);
}

std::shared_ptr<Picture> PictureOf(const std::shared_ptr<PvObject>& image)
{
    if (!image || image->type != PvObject::Type::Image || image->file.empty())
        return nullptr;
    const std::wstring key = image->file + L"|" + std::to_wstring(image->frames);
    std::map<std::wstring, std::shared_ptr<Picture>>* cache;
    {
        Lock lock;
        cache = &TheStore().pictures;
        auto it = cache->find(key);
        if (it != cache->end())
            return it->second;
    }
    std::shared_ptr<Picture> picture = Picture::Load(image->file, image->frames);
    if (!picture)
        Log(L"picture %s: not a 32-bit BMP of %d pictures", image->file.c_str(), image->frames);
    Lock lock;
    return (*cache)[key] = picture;
}

} // namespace pv
