/*
 * Checks which entities the shared transient manager lists for a viewport, and in what order, as
 * they are added and erased. Small numbers stand for entities: Fake turns a number into a pointer
 * and Shown turns the listed pointers back into numbers. The manager is one object for the whole
 * process, so the test clears it before and after, and each step builds on the entries left by the
 * one before.
 */
#include "host/display/AcGiTransientManager.h"

#include <gtest/gtest.h>

namespace {

AcArray<int> Viewports(std::initializer_list<int> numbers)
{
    AcArray<int> array;
    for (int n : numbers)
        array.append(n);
    return array;
}

// The manager only keeps the pointers; any address stands for an entity.
AcDbEntity* Fake(int n)
{
    // Multiplying by 16 gives distinct, aligned, non-null addresses, and Shown divides by 16 to
    // get the number back. They must not be dereferenced.
    return reinterpret_cast<AcDbEntity*>(static_cast<std::intptr_t>(n) * 16);
}

std::vector<int> Shown(int viewport)
{
    std::vector<int> shown;
    for (const AcGiTransientManager::Entry& entry : acgiGetTransientManager()->entries(viewport))
        shown.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(entry.entity) / 16));
    return shown;
}

}

TEST(AcGiTransientManager, DrawsByModeAndViewportAndForgetsWhatIsErased)
{
    AcGiTransientManager* manager = acgiGetTransientManager();
    manager->clear();
    EXPECT_TRUE(manager->addTransient(Fake(1), kAcGiDirectTopmost, 0, Viewports({2})));
    EXPECT_TRUE(manager->addTransient(Fake(2), kAcGiMain, 0, Viewports({2})));
    EXPECT_TRUE(manager->addTransient(Fake(3), kAcGiMain, 0, Viewports({2, 3})));
    EXPECT_TRUE(manager->addTransient(Fake(4), kAcGiMain, 0, Viewports({3})));
    // Main before topmost, each in the order added; only the listed viewport.
    EXPECT_EQ(Shown(2), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Shown(3), (std::vector<int>{3, 4}));

    // An entity can be registered once: a second add is refused even with another mode, and entity
    // 1 stays topmost.
    EXPECT_FALSE(manager->addTransient(Fake(1), kAcGiMain, 0, Viewports({2})));
    EXPECT_FALSE(manager->addTransient(nullptr, kAcGiMain, 0, Viewports({2})));
    EXPECT_FALSE(manager->addTransient(Fake(5), static_cast<AcGiTransientDrawingMode>(9), 0, Viewports({2})));

    EXPECT_TRUE(manager->eraseTransient(Fake(3), Viewports({2})));
    EXPECT_EQ(Shown(2), (std::vector<int>{2, 1}));
    EXPECT_EQ(Shown(3), (std::vector<int>{3, 4}));
    EXPECT_TRUE(manager->eraseTransient(Fake(3), Viewports({3})));
    // Entity 3 was listed for viewports 2 and 3. Erasing it from the last of them removes the
    // entry itself, leaving three of four.
    EXPECT_EQ(manager->allEntries().size(), 3u);

    // Erasing what was never added, or erasing twice, is harmless.
    EXPECT_FALSE(manager->eraseTransient(Fake(3), Viewports({2})));
    EXPECT_FALSE(manager->eraseTransient(Fake(99), Viewports({})));
    EXPECT_EQ(manager->allEntries().size(), 3u);

    // An empty viewport list stands for all viewports, so entities 2 and 4 go and only the topmost
    // entity 1 remains.
    EXPECT_TRUE(manager->eraseTransients(kAcGiMain, 0, Viewports({})));
    EXPECT_EQ(Shown(2), (std::vector<int>{1}));
    // Leaves no made-up pointers behind in the shared manager.
    manager->clear();
}
