/*
 * Goes from the module handle to its path, its version block, the block's first translation and
 * the string stored under that translation; a step that fails returns with the text untouched.
 */
#include "core/ModuleVersion.h"

#include <windows.h>

#include <vector>

#include <boost/format.hpp>

#include "core/ModuleInstance.h"

void GetModuleFileVersion(std::wstring& text)
{
    wchar_t path[MAX_PATH] = L"";
    if (GetModuleFileNameW(g_moduleInstance, path, MAX_PATH) == 0)
        return;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return;

    struct Translation {
        WORD language;
        WORD codePage;
    };
    // This pointer and the version pointer below point into block, which must outlive their use.
    Translation* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length)
        || length < sizeof(Translation))
        return;

    // Language 0x0409 with code page 0x04B0 gives \StringFileInfo\040904B0\FileVersion.
    const std::wstring query = (boost::wformat(L"\\StringFileInfo\\%04X%04X\\FileVersion")
                                % translation->language % translation->codePage).str();
    wchar_t* version = nullptr;
    if (VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&version), &length) && version != nullptr)
        text += version;
}
