#pragma once
#include <windows.h>
#include <commctrl.h>

namespace tk {

// The owner of one image list: a strip of equally wide images from a
// bitmap resource, where one colour stands for transparent.
class CImageList
{
public:
    CImageList() = default;
    ~CImageList() { Reset(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    CImageList(CImageList&& other) noexcept;
    CImageList& operator=(CImageList&& other) noexcept;

    bool CreateFromResource(HINSTANCE instance, UINT bitmapId, int imageWidth, COLORREF mask);
    void Reset();

    HIMAGELIST Get() const { return m_list; }
    explicit operator bool() const { return m_list != nullptr; }
    int Count() const;
    SIZE ImageSize() const;

    // Masked pixels keep what the DC had.
    bool Draw(HDC dc, int index, int x, int y, UINT style = ILD_TRANSPARENT) const;

private:
    HIMAGELIST m_list = nullptr;
};

}
