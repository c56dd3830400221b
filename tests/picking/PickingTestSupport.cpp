/*
 * Gives each picking test its own drawing and puts the process-wide state back to a known start.
 * SetUp makes the database current before the helpers fill it, and TearDown undoes this once the
 * test body is done. The helpers open a record or table, change it and close it again before
 * returning, handing back ids rather than open pointers. CurvePoints and Describe stand apart from
 * the fixture and reduce geometry to values that a test can compare or print.
 */
#include "tests/picking/PickingTestSupport.h"

#include <sstream>

#include "core/Globals.h"
#include "core/KrvException.h"
#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCurve.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/editor/SelectionSets.h"
#include "picking/EntityCollection.h"
#include "picking/TempBlock.h"

void PickingTest::SetUp()
{
    m_Database = std::make_unique<AcDbDatabase>(true);
    acdbSetWorkingDatabase(m_Database.get());
    host::SelectionSets::instance().reset();
    // The lambda captures this, so the previous presenter is kept and must be put back before the
    // fixture dies.
    m_PreviousPresenter = SetWarningPresenter(
        [this](const std::wstring&, const std::wstring& text) { m_Warnings.push_back(text); });
    // Tolerances, temp block id and run status are globals that outlive a test, so each one starts
    // from the same values.
    g_inputTol.setEqualPoint(0.001);
    g_inputTol.setEqualVector(0.001);
    g_tempBlockId.setNull();
    g_runStatus = 0;
    RequestAbort(false);
}

void PickingTest::TearDown()
{
    RequestAbort(false);
    g_tempBlockId.setNull();
    SetWarningPresenter(m_PreviousPresenter);
    host::SelectionSets::instance().reset();
    // The global working database is cleared before the owner frees it, otherwise it would point
    // at a deleted drawing.
    acdbSetWorkingDatabase(nullptr);
    m_Database.reset();
}

AcDbObjectId PickingTest::AddEntity(AcDbEntity* entity)
{
    return AddEntity(m_Database->modelSpaceId(), entity);
}

AcDbObjectId PickingTest::AddEntity(const AcDbObjectId& block, AcDbEntity* entity)
{
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    // A failed append leaves the entity with no owner, so it is deleted here; after a successful
    // one the drawing owns it and it is only closed. The id stays null on the failure path when no
    // append took place.
    if (record == nullptr || record->appendAcDbEntity(id, entity) != Acad::eOk) {
        delete entity;
        ADD_FAILURE() << "entity not appended";
    } else {
        entity->close();
    }
    if (record != nullptr)
        record->close();
    return id;
}

AcDbObjectId PickingTest::AddBlock(const wchar_t* name, const AcGePoint3d& origin)
{
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(m_Database->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    record->setOrigin(origin);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
}

AcDbObjectId PickingTest::AddLayer(const wchar_t* name, bool locked)
{
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(m_Database->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Acad::eOk);
    layer->close();
    table->close();
    return id;
}

bool PickingTest::IsLayerLocked(const AcDbObjectId& layer) const
{
    AcDbLayerTableRecord* record = nullptr;
    // False also covers a layer that cannot be opened, so it does not by itself prove that the
    // layer is unlocked.
    if (acdbOpenObject(record, layer, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool locked = record->isLocked();
    record->close();
    return locked;
}

void PickingTest::SetPickFirst(const std::vector<AcDbObjectId>& ids)
{
    host::SelectionSets::instance().setPickFirst(ids);
}

void PickingTest::MakeSelection(const std::vector<AcDbObjectId>& ids, ads_name name)
{
    host::SelectionSets::instance().create(ids, name);
}

std::vector<AcGePoint3d> CurvePoints(const AcDbEntity* entity)
{
    const AcDbCurve* curve = AcDbCurve::cast(entity);
    // A null result from the cast yields an empty vector, so check the size before indexing.
    if (curve == nullptr)
        return {};
    double start = 0.0;
    double end = 0.0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    std::vector<AcGePoint3d> points(3);
    curve->getPointAtParam(start, points[0]);
    // The middle is taken by parameter, not by length: parameters 0 and 10 give the point at 5.
    curve->getPointAtParam(0.5 * (start + end), points[1]);
    curve->getPointAtParam(end, points[2]);
    return points;
}

std::string Describe(const AcGePoint3d& p)
{
    // Default stream precision keeps six significant digits, so 1234.5678 prints as 1234.57.
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}
