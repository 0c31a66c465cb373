// The boost table: what stored data and the shop rely on in its rows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codes/BoostTable.h"
#include "codes/TestBoostRow.h"

namespace {

// Stocks already on players' devices are stored under "<type>_boost": a row's key may never drift.
TEST(BoostTableTest, EveryStoredStockKeepsItsKey) {
    for (const BoostRow& row : BoostRows()) {
        SCOPED_TRACE(row.countKey);
        EXPECT_EQ(row.countKey, std::to_string(static_cast<int>(row.type)) + "_boost");
    }
}

// A purchase grants the boost of its product: two rows selling one product, or two lanterns on one
// place of the bar, would make one of them unreachable.
TEST(BoostTableTest, ProductsAndPlacesAreNeverShared) {
    std::set<int> products, slots, types;
    for (const BoostRow& row : BoostRows()) {
        SCOPED_TRACE(row.countKey);
        EXPECT_TRUE(types.insert(row.type).second);
        if (row.product != kBoostNotSold) {
            EXPECT_TRUE(products.insert(row.product).second);
        }
        if (row.slot != BoostSlot::None) {
            EXPECT_TRUE(slots.insert(static_cast<int>(row.slot)).second);
            EXPECT_STRNE(row.meter, "");
            EXPECT_STRNE(row.shine, "");
            EXPECT_NE(row.lanternKey, nullptr);
        }
    }
}

TEST(BoostTableTest, AnExtraRowLastsAsLongAsItsHandle) {
    const auto extra = static_cast<BoostTypes>(20);
    {
        BoostRow added = TestBoostRow(extra);
        added.product = ProductMoreShots;
        const ExtraBoostRow row(added);
        ASSERT_NE(FindBoostRow(extra), nullptr);
        EXPECT_STREQ(BoostImage(extra), "star.png");
    }
    EXPECT_EQ(FindBoostRow(extra), nullptr);
    EXPECT_STREQ(BoostImage(extra), "");
    EXPECT_EQ(FindBoostRow(BoostNone), nullptr);
}

}  // namespace
