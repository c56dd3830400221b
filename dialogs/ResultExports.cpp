#include "dialogs/ResultExports.h"

#include <string>

#include <boost/any.hpp>
#include <boost/format.hpp>

#include "core/Clipboard.h"
#include "core/KrvException.h"
#include "core/TaskDialogs.h"
#include "core/Warnings.h"
#include "dialogs/CsvText.h"
#include "dialogs/ExportRows.h"
#include "dialogs/ListText.h"
#include "dialogs/ReplaceFileContents.h"
#include "dialogs/TextFileBytes.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/app/HostWindows.h"
#include "toolkit/CSaveFileDialog.h"

namespace {

constexpr int kCopiedText = 10560;
constexpr int kTxtTitleText = 16000;
constexpr int kCsvTitleText = 16005;
constexpr int kRussianLanguageId = 1049;
// No question before an existing file is replaced: the user chose it.
constexpr DWORD kDialogFlags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;

enum class FileKind { kTxt, kCsv };

bool IsRussianHost()
{
    return acdbHostApplicationServices()->getProductLocaleId() == kRussianLanguageId;
}

tk::CSaveFileDialog ExportDialog(FileKind kind)
{
    const bool russian = IsRussianHost();
    const std::wstring allFiles = russian ? L"Все файлы (*.*)" : L"All files (*.*)";
    std::vector<tk::CSaveFileDialog::Filter> filters;
    std::wstring extension;
    int title = 0;
    if (kind == FileKind::kTxt) {
        filters = {{russian ? L"Текстовый файл (*.txt)" : L"Normal text file (*.txt)", L"*.txt"}, {allFiles, L"*.*"}};
        extension = L"txt";
        title = kTxtTitleText;
    } else {
        filters = {{russian ? L"Электронная таблица (*.csv)" : L"Spreadsheet (*.csv)", L"*.csv"}, {allFiles, L"*.*"}};
        extension = L"csv";
        title = kCsvTitleText;
    }
    tk::CSaveFileDialog dialog(std::move(filters), extension, ListUiText(title));
    dialog.SetFlags(kDialogFlags);
    return dialog;
}

void WriteExportFile(const std::wstring& path, const std::wstring& text)
{
    const int result = ReplaceFileContents(path, TextFileBytes(text));
    if (result != kKrvDone)
        ShowWarning((boost::wformat(L"The file could not be written (error %d):\n%s") % result % path).str());
}

void ExportToFile(const CListAreaData& list, FileKind kind)
{
    tk::CSaveFileDialog dialog = ExportDialog(kind);
    std::wstring path;
    if (!dialog.Show(adsw_acadMainWnd(), path))
        return;
    ExportRows rows;
    LongestTexts longest{};
    BuildExportRows(list, rows, true, longest);
    // Line feeds between the lines, which the file has as CR LF.
    WriteExportFile(path, kind == FileKind::kTxt ? ListText(rows, longest, L"\n") : CsvText(rows, L"\n"));
}

}

void ExportToClipboard(const CListAreaData& list, HWND window)
{
    ExportRows rows;
    LongestTexts longest{};
    BuildExportRows(list, rows, true, longest);
    const int result = CopyToClipboard(ListText(rows, longest, L"\r\n"), window);
    if (result != kKrvDone) {
        ShowWarning((boost::wformat(L"The list could not be copied to the clipboard (error %d).") % result).str());
        return;
    }
    ShowInfoTaskDialog(kCopiedText, boost::any(), adsw_acadMainWnd());
}

void ExportToTxt(const CListAreaData& list)
{
    ExportToFile(list, FileKind::kTxt);
}

void ExportToCsv(const CListAreaData& list)
{
    ExportToFile(list, FileKind::kCsv);
}
