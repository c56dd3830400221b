/*
 * Checks that the temporary block is found or made by name, emptied and removed. CreateTempBlock
 * leaves the block's id in the global g_tempBlockId; EraseTempBlock takes no id, only whether the
 * block itself goes too, and returns how many entities it erased. The tests compare that number
 * with the block's own contents.
 */
#include "picking/TempBlock.h"

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbLine.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

class TempBlockTest : public PickingTest {
protected:
    // Returns -1 when the record cannot be opened, so that a failure is not taken for an empty
    // block. Erased ids may still be listed and are skipped.
    int LiveEntities(const AcDbObjectId& block)
    {
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk)
            return -1;
        int count = 0;
        for (const AcDbObjectId& id : record->entityIds())
            count += id.isErased() ? 0 : 1;
        record->close();
        return count;
    }
};

}

TEST_F(TempBlockTest, CreateFindsAnExistingBlockWhateverItsCase)
{
    const AcDbObjectId existing = AddBlock(L"KRV_TMP_BTR_1");
    CreateTempBlock(kTempBlockName);
    EXPECT_EQ(g_tempBlockId, existing);

    CreateTempBlock(L"Another_Tmp");
    EXPECT_FALSE(g_tempBlockId.isNull());
    EXPECT_NE(g_tempBlockId, existing);
    EXPECT_EQ(FindBlockIdByName(m_Database.get(), L"another_tmp"), g_tempBlockId);
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(TempBlockTest, EraseEmptiesTheBlockAndOnRequestRemovesIt)
{
    EXPECT_EQ(EraseTempBlock(true), 0) << "no temporary block yet";

    CreateTempBlock(kTempBlockName);
    const AcDbObjectId block = g_tempBlockId;
    AddEntity(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AddEntity(block, new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));

    EXPECT_EQ(EraseTempBlock(false), 2);
    EXPECT_EQ(LiveEntities(block), 0);
    EXPECT_EQ(FindBlockIdByName(m_Database.get(), kTempBlockName), block);
    EXPECT_EQ(EraseTempBlock(false), 0) << "erased entities are not erased again";

    AddEntity(block, new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(1, 2, 0)));
    // Returns 1 and not 3: the two lines erased earlier do not count again.
    EXPECT_EQ(EraseTempBlock(true), 1);
    EXPECT_TRUE(FindBlockIdByName(m_Database.get(), kTempBlockName).isNull());
    EXPECT_EQ(EraseTempBlock(true), 0) << "an erased block is no block";
    EXPECT_TRUE(m_Warnings.empty());
}
