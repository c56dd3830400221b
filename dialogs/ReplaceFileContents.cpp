#include "dialogs/ReplaceFileContents.h"

#include <windows.h>

#include <vector>

#include "core/KrvException.h"

namespace {

int LastError()
{
    const DWORD code = GetLastError();
    return code != 0 ? static_cast<int>(code) : static_cast<int>(ERROR_GEN_FAILURE);
}

// The folder part of the path, with its last separator; "." for a bare
// name.
std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

int WriteAll(HANDLE file, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            return LastError();
        if (written == 0)
            return static_cast<int>(ERROR_WRITE_FAULT);
        done += written;
    }
    return FlushFileBuffers(file) ? kKrvDone : LastError();
}

}

int ReplaceFileContents(const std::wstring& path, const std::string& bytes)
{
    // A unique name made and created by the system in the same folder, so
    // the rename below stays on one volume.
    std::vector<wchar_t> temporary(MAX_PATH + 1, L'\0');
    if (GetTempFileNameW(FolderOf(path).c_str(), L"zmx", 0, temporary.data()) == 0)
        return LastError();
    HANDLE file = CreateFileW(temporary.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int code = LastError();
        DeleteFileW(temporary.data());
        return code;
    }
    int result = WriteAll(file, bytes);
    if (!CloseHandle(file) && result == kKrvDone)
        result = LastError();
    if (result == kKrvDone &&
        !MoveFileExW(temporary.data(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = LastError();
    if (result != kKrvDone)
        DeleteFileW(temporary.data());
    return result;
}
