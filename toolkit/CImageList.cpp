#include "toolkit/CImageList.h"

#include <utility>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

CImageList::CImageList(CImageList&& other) noexcept : m_list(std::exchange(other.m_list, nullptr)) {}

CImageList& CImageList::operator=(CImageList&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_list = std::exchange(other.m_list, nullptr);
    }
    return *this;
}

bool CImageList::CreateFromResource(HINSTANCE instance, UINT bitmapId, int imageWidth, COLORREF mask)
{
    Reset();
    // A DIB section keeps the colours of the resource exactly; a device
    // bitmap on a palette or 16-bit display would shift the mask colour off
    // the pixels meant to be transparent.
    m_list = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), imageWidth, 1, mask, IMAGE_BITMAP,
                                  LR_CREATEDIBSECTION);
    if (m_list == nullptr)
        LogFailure("\ntk: ImageList_LoadImageW failed");
    return m_list != nullptr;
}

void CImageList::Reset()
{
    if (m_list != nullptr)
        ImageList_Destroy(m_list);
    m_list = nullptr;
}

int CImageList::Count() const
{
    return m_list != nullptr ? ImageList_GetImageCount(m_list) : 0;
}

SIZE CImageList::ImageSize() const
{
    int width = 0;
    int height = 0;
    if (m_list != nullptr)
        ImageList_GetIconSize(m_list, &width, &height);
    return SIZE{width, height};
}

bool CImageList::Draw(HDC dc, int index, int x, int y, UINT style) const
{
    return m_list != nullptr && index >= 0 && index < Count() && ImageList_Draw(m_list, index, dc, x, y, style) != FALSE;
}

}
