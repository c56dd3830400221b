#pragma once
// A fresh drawing per test as the working database, warnings recorded
// instead of shown, and the input tolerance a command sets.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Warnings.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"
#include "host/editor/AdsDefs.h"
#include "host/geometry/AcGePoint3d.h"

class AcDbBlockTableRecord;

class PickingTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a free entity to model space (or to the block); the drawing owns it.
    AcDbObjectId AddEntity(AcDbEntity* entity);
    AcDbObjectId AddEntity(const AcDbObjectId& block, AcDbEntity* entity);
    // A new block record with that name.
    AcDbObjectId AddBlock(const wchar_t* name, const AcGePoint3d& origin = AcGePoint3d::kOrigin);
    AcDbObjectId AddLayer(const wchar_t* name, bool locked = false);
    bool IsLayerLocked(const AcDbObjectId& layer) const;
    // The pick-first selection a command would find.
    void SetPickFirst(const std::vector<AcDbObjectId>& ids);
    // A selection set of these entities.
    void MakeSelection(const std::vector<AcDbObjectId>& ids, ads_name name);

    std::unique_ptr<AcDbDatabase> m_Database;
    std::vector<std::wstring> m_Warnings;

private:
    WarningPresenter m_PreviousPresenter;
};

// Start, middle and end point of a curve, for comparisons of geometry.
std::vector<AcGePoint3d> CurvePoints(const AcDbEntity* entity);
std::string Describe(const AcGePoint3d& p);
