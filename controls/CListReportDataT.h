#pragma once
// The lower result list: the "Total:" row over all regions of the upper
// list and the "Selected:" row over its selected ones.  Layer as for the
// upper list.
#include <algorithm>
#include <deque>
#include <string>

#include "controls/ListTexts.h"
#include "controls/ListTypes.h"

struct ReportRow {
    // 0 the totals row, 1 the selection row.
    int m_Id = 0;
    std::wstring m_Label;
    double m_Area = 0.0;
    double m_Perimeter = 0.0;
};

template <template <typename> class Layer>
class CListReportDataT : public Layer<CListReportDataT<Layer>>
{
public:
    static constexpr const wchar_t* kClassName = L"ReportList";
    static constexpr int kTotalText = 12350;
    static constexpr int kSelectedText = 12355;
    static constexpr int kTotalRow = 0;
    static constexpr int kSelectedRow = 1;

    int GetItemCount() const { return static_cast<int>(m_Rows.size()); }

    std::wstring GetItemText(int row, int column) const
    {
        if (row < 0 || row >= GetItemCount())
            return std::wstring();
        const ReportRow& r = m_Rows[static_cast<std::size_t>(row)];
        switch (column) {
        case 0:
            return r.m_Label;
        case 1:
            return ScaledAreaText(r.m_Area);
        case 2:
            return ScaledLengthText(r.m_Perimeter);
        default:
            return std::wstring();
        }
    }

    bool OnCreate()
    {
        this->AddColumn(std::wstring(), 60);
        this->AddColumn(AreaColumnCaption(), 70, 10);
        this->AddColumn(PerimeterColumnCaption(), 70, 11);
        return this->CreateResources();
    }

    // The lower list sorts all its rows ascending, whatever the header
    // says; a second click reverses them.
    void SortByColumn(int column)
    {
        std::stable_sort(m_Rows.begin(), m_Rows.end(),
                         [column](const ReportRow& a, const ReportRow& b) { return ListColumnCompare(column, a, b); });
    }

    void ReverseRows() { std::reverse(m_Rows.begin(), m_Rows.end()); }

    static bool ListColumnCompare(int column, const ReportRow& a, const ReportRow& b)
    {
        switch (column) {
        case 0:
            return a.m_Id < b.m_Id;
        case 1:
            return a.m_Area < b.m_Area;
        case 2:
            return a.m_Perimeter < b.m_Perimeter;
        default:
            return false;
        }
    }

    int AddRow(const ReportRow& row)
    {
        m_Rows.push_back(row);
        this->UpdateScrollBars(kBothBars, -1, true);
        this->ListRedraw();
        return GetItemCount() - 1;
    }

    // The two rows the result window shows: totals, then the selection.
    void AddSummaryRows()
    {
        AddRow(ReportRow{kTotalRow, ListUiText(kTotalText), 0.0, 0.0});
        AddRow(ReportRow{kSelectedRow, ListUiText(kSelectedText), 0.0, 0.0});
    }

    // Unscaled values; the first row with the id takes them.  An unknown id
    // changes nothing.
    int SetRowValues(int id, double area, double perimeter)
    {
        for (std::size_t i = 0; i < m_Rows.size(); ++i) {
            if (m_Rows[i].m_Id != id)
                continue;
            m_Rows[i].m_Area = area;
            m_Rows[i].m_Perimeter = perimeter;
            const int row = static_cast<int>(i);
            this->NotifyParent(row, 1, NotifyItemChanged);
            this->NotifyParent(row, 2, NotifyItemChanged);
            this->InvalidateItem(row, -1);
            break;
        }
        return 100;
    }

    bool GetRow(int row, ReportRow& out) const
    {
        if (row < 0 || row >= GetItemCount())
            return false;
        out = m_Rows[static_cast<std::size_t>(row)];
        return true;
    }

private:
    std::deque<ReportRow> m_Rows;
};
