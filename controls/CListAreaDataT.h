#pragma once
// The upper result list: one row per picked region with its index text, net
// area and perimeter.  Layer is the list template it sits on: the window
// (CListImpl, giving CListAreaData) or, in tests, a recording stand-in.
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/ListTexts.h"
#include "controls/ListTypes.h"
#include "engine/loops/CKrvClosedLoop.h"

struct AreaRow {
    int m_Number = 0;
    // The region belongs to the run's region list, not to the row.
    CKrvClosedLoop* m_Loop = nullptr;
};

template <template <typename> class Layer>
class CListAreaDataT : public Layer<CListAreaDataT<Layer>>
{
    using Base = Layer<CListAreaDataT<Layer>>;

public:
    static constexpr const wchar_t* kClassName = L"GeometryList";
    static constexpr int kIndexCaptionText = 12300;

    // --- What the list template asks --------------------------------------

    int GetItemCount() const { return static_cast<int>(m_Rows.size()); }

    std::wstring GetItemText(int row, int column) const
    {
        if (!ValidRow(row))
            return std::wstring();
        const AreaRow& r = m_Rows[static_cast<std::size_t>(row)];
        switch (column) {
        case 0:
            return RowIndexText(r.m_Number);
        case 1:
            return ScaledAreaText(r.m_Loop->GetArea());
        case 2:
            return ScaledLengthText(r.m_Loop->GetPerimeter());
        default:
            return std::wstring();
        }
    }

    bool OnCreate()
    {
        this->AddColumn(ListUiText(kIndexCaptionText), 60);
        this->AddColumn(AreaColumnCaption(), 70, 10);
        this->AddColumn(PerimeterColumnCaption(), 70, 11);
        this->m_CellFocusMode = 1;
        this->ListRedraw();
        return this->CreateResources();
    }

    void SortByColumn(int column) { SortRows(column, true); }

    void ReverseRows()
    {
        std::reverse(m_Rows.begin(), m_Rows.end());
        m_RowIndexValid = false;
    }

    // --- Row operations of the result window ------------------------------

    int AddRow(const AreaRow& row) { return AddRows({row}); }

    // Rows added at once get one update of the scroll bars and one redraw:
    // in a window each update costs milliseconds, too many for a row each
    // when thousands come together.  Returns the last row.
    int AddRows(const std::vector<AreaRow>& rows)
    {
        for (const AreaRow& row : rows) {
            m_Rows.push_back(row);
            // A serial listed already keeps its first row.
            if (m_RowIndexValid)
                m_RowOfSerial.emplace(row.m_Loop->m_Serial, GetItemCount() - 1);
        }
        if (!rows.empty()) {
            this->UpdateScrollBars(kBothBars, -1, true);
            this->ListRedraw();
        }
        return GetItemCount() - 1;
    }

    // The callers clear the selection first: other selected rows keep their
    // numbers.
    int DeleteRow(int row)
    {
        if (ValidRow(row)) {
            m_Rows.erase(m_Rows.begin() + row);
            this->m_Selection.erase(row);
            m_RowIndexValid = false;
        }
        this->UpdateScrollBars(kBothBars, -1, true);
        this->ListRedraw();
        return GetItemCount() - 1;
    }

    int RenumberRow(int row)
    {
        if (!ValidRow(row))
            return -1;
        m_Rows[static_cast<std::size_t>(row)].m_Number = g_nextIndex;
        this->NotifyParent(row, 0, NotifyItemChanged);
        this->InvalidateItem(row, -1);
        return 100;
    }

    bool GetRow(int row, AreaRow& out) const
    {
        if (!ValidRow(row))
            return false;
        out = m_Rows[static_cast<std::size_t>(row)];
        return true;
    }

    // In ascending row order.
    void GetSelectedLoops(std::vector<CKrvClosedLoop*>& loops) const
    {
        loops.clear();
        for (int row : this->m_Selection)
            if (ValidRow(row))
                loops.push_back(m_Rows[static_cast<std::size_t>(row)].m_Loop);
    }

    void RemoveSelectedRows(std::vector<int>& ids)
    {
        std::vector<CKrvClosedLoop*> loops;
        GetSelectedLoops(loops);
        RemoveRowsOfLoops(loops, ids);
    }

    // For each loop in the order given, the first row showing it goes and
    // its listed mark is cleared; ids receives the serials of the removed
    // rows.  One pass over the rows, however many go.
    void RemoveRowsOfLoops(const std::vector<CKrvClosedLoop*>& loops, std::vector<int>& ids)
    {
        ids.clear();
        std::vector<int> serials;
        serials.reserve(loops.size());
        for (const CKrvClosedLoop* loop : loops)
            serials.push_back(loop->m_Serial);
        this->ClearSelection();
        // The rows by serial, and by row within one serial: the first row of
        // a serial that is still there is the first not yet removed.
        std::vector<std::pair<int, std::size_t>> rowsBySerial;
        rowsBySerial.reserve(m_Rows.size());
        for (std::size_t i = 0; i < m_Rows.size(); ++i)
            rowsBySerial.emplace_back(m_Rows[i].m_Loop->m_Serial, i);
        std::sort(rowsBySerial.begin(), rowsBySerial.end());
        std::vector<char> removed(m_Rows.size(), 0);
        for (int serial : serials) {
            auto found = std::lower_bound(rowsBySerial.begin(), rowsBySerial.end(), std::make_pair(serial, std::size_t{0}));
            while (found != rowsBySerial.end() && found->first == serial && removed[found->second])
                ++found;
            if (found == rowsBySerial.end() || found->first != serial)
                continue;
            const std::size_t row = found->second;
            removed[row] = 1;
            m_Rows[row].m_Loop->m_Mark = 0;
            ids.push_back(serial);
        }
        if (ids.empty())
            return;
        std::deque<AreaRow> kept;
        for (std::size_t i = 0; i < m_Rows.size(); ++i)
            if (!removed[i])
                kept.push_back(m_Rows[i]);
        m_Rows.swap(kept);
        m_RowIndexValid = false;
        this->UpdateScrollBars(kBothBars, -1, true);
        this->ListRedraw();
    }

    // Keeps m_SortColumn and m_SortAscending as they are: the header click
    // owns those.  Rows with equal keys keep their order ascending.
    void SortRows(int column, bool ascending)
    {
        std::stable_sort(m_Rows.begin(), m_Rows.end(),
                         [column](const AreaRow& a, const AreaRow& b) { return ListColumnCompare(column, a, b); });
        m_RowIndexValid = false;
        if (!ascending)
            ReverseRows();
    }

    static bool ListColumnCompare(int column, const AreaRow& a, const AreaRow& b)
    {
        switch (column) {
        case 0:
            return a.m_Number < b.m_Number;
        case 1:
            return a.m_Loop->GetArea() < b.m_Loop->GetArea();
        case 2:
            return a.m_Loop->GetPerimeter() < b.m_Loop->GetPerimeter();
        default:
            return false;
        }
    }

    double GetTotalArea() const
    {
        double total = 0.0;
        for (const AreaRow& row : m_Rows)
            total += row.m_Loop->GetArea();
        return total;
    }

    double GetTotalPerimeter() const
    {
        double total = 0.0;
        for (const AreaRow& row : m_Rows)
            total += row.m_Loop->GetPerimeter();
        return total;
    }

    const std::deque<AreaRow>& Rows() const { return m_Rows; }

    // The first row showing the region with that serial, or -1.  Each pick
    // of a listed region asks; the index is made again only after rows moved
    // or went, and follows added rows, so a run of picks and additions never
    // scans the rows once per pick.
    int FindRowOfSerial(int serial) const
    {
        if (!m_RowIndexValid) {
            m_RowOfSerial.clear();
            m_RowOfSerial.reserve(m_Rows.size());
            for (std::size_t row = 0; row < m_Rows.size(); ++row)
                m_RowOfSerial.emplace(m_Rows[row].m_Loop->m_Serial, static_cast<int>(row));
            m_RowIndexValid = true;
        }
        const auto found = m_RowOfSerial.find(serial);
        return found != m_RowOfSerial.end() ? found->second : -1;
    }

private:
    bool ValidRow(int row) const { return row >= 0 && row < GetItemCount(); }

    std::deque<AreaRow> m_Rows;
    mutable std::unordered_map<int, int> m_RowOfSerial;
    mutable bool m_RowIndexValid = false;
};
