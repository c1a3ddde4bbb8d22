// An indexed-colour screen: one byte per pixel holding a colour 0-15.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Holds a picture as one row-major byte vector, pixel (x, y) at y * width + x, so at width 640
// pixel (3, 2) is byte 1283. Drawing code writes through set, set_pixel, fill or a raw row
// pointer, and a shared dirty flag tells the display that the picture needs showing again. The
// flag starts out set.
class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height)
    {
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        m_dirty = true;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Unchecked access: callers clip first.
    uint8_t at(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    void set(int x, int y, uint8_t c)
    {
        m_pixels[static_cast<size_t>(y) * m_width + x] = c;
        m_dirty = true;
    }

    uint8_t get_pixel(int x, int y) const { return contains(x, y) ? at(x, y) : 0; }
    void set_pixel(int x, int y, uint8_t c)
    {
        if (contains(x, y))
            set(x, y, c);
    }

    void fill(uint8_t c)
    {
        m_pixels.assign(m_pixels.size(), c);
        m_dirty = true;
    }

    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Writing through this pointer does not set the dirty flag, so call mark_dirty afterwards. A
    // later resize may invalidate the pointer.
    uint8_t* row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }

    // Set by every change; the window back end clears it after an upload.
    bool dirty() const { return m_dirty; }
    void mark_dirty() { m_dirty = true; }
    void clear_dirty() { m_dirty = false; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    bool m_dirty = true;
};
