/*
 * Fills a hash map and a hash set, empties them with their own clear and refills them to a second
 * size, so that entries and buckets can be out of proportion when ClearHashed is called. Both must
 * then hold no old key and still take a new one.
 */
#include "engine/loops/HashedClear.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

// A container emptied after holding many entries, and after holding few
// with the buckets of many, is empty either way and takes new entries.
TEST(HashedClearTest, EmptiesAContainerWhateverItsBuckets)
{
    struct Case {
        const char* name;
        std::size_t grown;
        std::size_t held;
    };
    const Case cases[] = {
        {"as many entries as buckets", 3000, 3000},
        {"few entries in many buckets", 3000, 40},
        {"a small container", 10, 10},
        {"an empty container with many buckets", 3000, 0},
    };
    for (const Case& c : cases) {
        std::unordered_map<int, int> map;
        std::unordered_set<int> set;
        for (int i = 0; i < static_cast<int>(c.grown); ++i) {
            map.emplace(i, i);
            set.insert(i);
        }
        // The common standard libraries keep the buckets here, so 3000 entries followed by 40
        // leave 40 in a table sized for 3000.
        map.clear();
        set.clear();
        for (int i = 0; i < static_cast<int>(c.held); ++i) {
            map.emplace(i, i);
            set.insert(i);
        }
        ClearHashed(map);
        ClearHashed(set);
        EXPECT_TRUE(map.empty()) << c.name;
        EXPECT_TRUE(set.empty()) << c.name;
        EXPECT_EQ(map.begin(), map.end()) << c.name;
        // Goes up to the first size, so keys from both fills are looked up through the buckets.
        for (int i = 0; i < static_cast<int>(c.grown); ++i) {
            EXPECT_EQ(map.count(i), 0u) << c.name;
            EXPECT_EQ(set.count(i), 0u) << c.name;
        }
        map.emplace(7, 1);
        set.insert(7);
        EXPECT_EQ(map.size(), 1u) << c.name;
        EXPECT_EQ(map.at(7), 1) << c.name;
        EXPECT_EQ(set.size(), 1u) << c.name;
    }
}
