#pragma once
// The theme's pictures: 32-bit BMP files with an alpha channel, one or more
// pictures of one size side by side (a movie's frames, a tick box's states,
// a button's looks). Each file is read once per process.
#include "Objects.h"

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace pv {

class Picture {
public:
    // Null when the file is missing or not a 32-bit BMP of frames pictures.
    static std::shared_ptr<Picture> Load(const std::wstring& path, int frames);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Frames() const { return m_frames; }
    // Draws picture frame (0-based, clamped) into dest, blended over what
    // is there; scaled by averaging when dest has another size.
    void Draw(HDC dc, const RECT& dest, int frame) const;

private:
    Picture(int width, int height, int frames, std::vector<DWORD> pixels);
    HBITMAP Scaled(int frame, int width, int height) const;

    int m_width, m_height, m_frames;
    std::vector<DWORD> m_pixels; // premultiplied BGRA, top row first, frames side by side
    // Drawn sizes kept for the next paint; a bounded set.
    mutable std::mutex m_lock;
    mutable std::map<std::tuple<int, int, int>, HBITMAP> m_scaled;
};

// The picture of an image object, or null when it has no file or the file
// cannot be read (it is then painted as a named swatch).
std::shared_ptr<Picture> PictureOf(const std::shared_ptr<PvObject>& image);

} // namespace pv
