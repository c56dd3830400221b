/*
 * Checks the layer helpers on two paths: the ids of locked layers are gathered into a list that
 * then drives unlocking and relocking, and a target layer is found by name, with its blocking
 * states cleared, or created.
 */
#include "picking/Layers.h"

#include "host/database/AcDbLayerTableRecord.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

class LayersTest : public PickingTest {
};

}

TEST_F(LayersTest, LocksAreRecordedLiftedAndRestored)
{
    const AcDbObjectId open = AddLayer(L"Walls");
    const AcDbObjectId lockedA = AddLayer(L"Doors", true);
    const AcDbObjectId lockedB = AddLayer(L"Columns", true);

    // Starts with the unlocked layer's id, so the comparison also proves that saving replaces the
    // list's old content instead of appending to it.
    std::deque<AcDbObjectId> locked{open};
    SaveLayerLocks(locked);
    EXPECT_EQ(locked, (std::deque<AcDbObjectId>{lockedA, lockedB}));

    RestoreLayerLocks(locked, false);
    EXPECT_FALSE(IsLayerLocked(lockedA));
    EXPECT_FALSE(IsLayerLocked(lockedB));
    RestoreLayerLocks(locked, true);
    EXPECT_TRUE(IsLayerLocked(lockedA));
    EXPECT_TRUE(IsLayerLocked(lockedB));
    // Its id is not in the saved list, so relocking must pass it by.
    EXPECT_FALSE(IsLayerLocked(open));
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(LayersTest, TargetLayerIsFoundWhateverItsCaseAndMadeUsable)
{
    const AcDbObjectId existing = AddLayer(L"zonimax", true);
    {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(acdbOpenObject(layer, existing, AcDb::kForWrite), Acad::eOk);
        layer->setIsFrozen(true);
        layer->setIsOff(true);
        layer->setIsHidden(true);
        // Closed before the lookup, which has to open the same record to clear these states.
        layer->close();
    }
    const std::size_t layerCount = ListLayers().size();

    AcDbObjectId id;
    EXPECT_EQ(FindOrCreateLayer(L"Zonimax", id), 100);
    EXPECT_EQ(id, existing);
    // An unchanged count rules out a second layer that differs only in case.
    EXPECT_EQ(ListLayers().size(), layerCount);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(layer->isLocked());
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_FALSE(layer->isOff());
    EXPECT_FALSE(layer->isHidden());
    layer->close();

    AcDbObjectId created;
    EXPECT_EQ(FindOrCreateLayer(L"Areas", created), 100);
    ASSERT_FALSE(created.isNull());
    const std::vector<LayerEntry> layers = ListLayers();
    ASSERT_EQ(layers.size(), layerCount + 1);
    // The new layer is listed last, under the name as given.
    EXPECT_EQ(layers.back(), LayerEntry(created, L"Areas"));
}
