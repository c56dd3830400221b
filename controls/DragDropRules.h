#pragma once
// The rules of the list's drag-and-drop objects that need no window and no
// COM: which stored format answers a request, what QueryGetData and the
// format enumerator report, what the drop source tells the drag loop and
// which effect a drop target grants.  The COM objects call these with the
// system's FORMATETC; the tests call them with a plain struct of the same
// field names.  Results are HRESULT values; the COM files check that they
// are the system's.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace dragdrop {

using Result = std::int32_t;

constexpr Result Code(std::uint32_t value) { return static_cast<Result>(value); }

constexpr Result kOk = 0;
constexpr Result kFalse = 1;
constexpr Result kNotImplemented = Code(0x80004001u);
constexpr Result kNoInterface = Code(0x80004002u);
constexpr Result kPointer = Code(0x80004003u);
constexpr Result kInvalidArgument = Code(0x80070057u);
constexpr Result kAdviseNotSupported = Code(0x80040003u);
constexpr Result kBadFormat = Code(0x80040064u);       // DV_E_FORMATETC
constexpr Result kBadMedium = Code(0x80040069u);       // DV_E_TYMED
constexpr Result kBadClipFormat = Code(0x8004006Au);   // DV_E_CLIPFORMAT
constexpr Result kBadAspect = Code(0x8004006Bu);       // DV_E_DVASPECT
constexpr Result kSameFormat = Code(0x00040130u);      // DATA_S_SAMEFORMATETC
constexpr Result kDrop = Code(0x00040100u);            // DRAGDROP_S_DROP
constexpr Result kCancel = Code(0x00040101u);          // DRAGDROP_S_CANCEL
constexpr Result kDefaultCursors = Code(0x00040102u);  // DRAGDROP_S_USEDEFAULTCURSORS

constexpr std::uint32_t kEffectNone = 0;
constexpr std::uint32_t kEffectCopy = 1;
constexpr std::uint32_t kEffectMove = 2;
constexpr std::uint32_t kEffectLink = 4;

constexpr std::uint32_t kKeyLeftButton = 1;
constexpr std::uint32_t kKeyRightButton = 2;
constexpr std::uint32_t kKeyShift = 4;
constexpr std::uint32_t kKeyControl = 8;

constexpr std::uint32_t kAspectContent = 1;
constexpr std::uint32_t kMediumGlobal = 1;

// What the drop source tells the drag loop: Escape cancels, no button held
// drops, anything else goes on.
inline Result ContinueDrag(bool escapePressed, std::uint32_t keyState)
{
    if (escapePressed)
        return kCancel;
    if (!(keyState & (kKeyLeftButton | kKeyRightButton)))
        return kDrop;
    return kOk;
}

// The effect a drop target grants.  Ctrl and Shift together ask for a
// link, Ctrl alone for a copy, Shift alone for a move; what is asked for is
// granted only when allowed.  Without either key the first allowed of copy,
// move and link.
inline std::uint32_t GrantedEffect(bool matched, std::uint32_t keyState, std::uint32_t allowed)
{
    if (!matched)
        return kEffectNone;
    const bool control = (keyState & kKeyControl) != 0;
    const bool shift = (keyState & kKeyShift) != 0;
    if (control || shift) {
        const std::uint32_t asked = control && shift ? kEffectLink : (control ? kEffectCopy : kEffectMove);
        return (allowed & asked) ? asked : kEffectNone;
    }
    for (std::uint32_t effect : {kEffectCopy, kEffectMove, kEffectLink})
        if (allowed & effect)
            return effect;
    return kEffectNone;
}

// The first stored descriptor that can answer a request for data: a medium
// kind in common, the same aspect, the same format.  -1 when none can.
template <typename Format>
int FindStoredFormat(const Format& request, const std::vector<Format>& stored)
{
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const Format& f = stored[i];
        if ((f.tymed & request.tymed) != 0 && f.dwAspect == request.dwAspect && f.cfFormat == request.cfFormat)
            return static_cast<int>(i);
    }
    return -1;
}

// Whether the data could be had in this format: the stored descriptors in
// order, the first with a medium kind in common and the same format
// answers yes; otherwise the last one examined says why not.
template <typename Format>
Result QueryStoredFormat(const Format& request, const std::vector<Format>& stored)
{
    if (!(request.dwAspect & kAspectContent))
        return kBadAspect;
    if (stored.empty())
        return kBadMedium;
    Result outcome = kBadMedium;
    for (const Format& f : stored) {
        if ((f.tymed & request.tymed) == 0) {
            outcome = kBadMedium;
            continue;
        }
        if (f.cfFormat == request.cfFormat)
            return kOk;
        outcome = kBadClipFormat;
    }
    return outcome;
}

// The position of a format enumerator over its own copy of the
// descriptors.
template <typename Format>
class CFormatCursor
{
public:
    explicit CFormatCursor(std::vector<Format> formats, std::size_t position = 0)
        : m_formats(std::move(formats)), m_position(position)
    {
    }

    // Up to count descriptors from the current position.  A missing
    // fetched count is allowed only when one is asked for.
    Result Next(unsigned long count, Format* out, unsigned long* fetched)
    {
        if (fetched != nullptr)
            *fetched = 0;
        if (count == 0 || out == nullptr || m_position >= m_formats.size() || (fetched == nullptr && count != 1))
            return kFalse;
        unsigned long copied = 0;
        while (copied < count && m_position < m_formats.size())
            out[copied++] = m_formats[m_position++];
        if (fetched != nullptr)
            *fetched = copied;
        return copied == count ? kOk : kFalse;
    }

    // Skipping to or past the end moves nothing.
    Result Skip(unsigned long count)
    {
        if (m_position + count >= m_formats.size())
            return kFalse;
        m_position += count;
        return kOk;
    }

    Result Reset()
    {
        m_position = 0;
        return kOk;
    }

    const std::vector<Format>& Formats() const { return m_formats; }
    std::size_t Position() const { return m_position; }

private:
    std::vector<Format> m_formats;
    std::size_t m_position;
};

}
