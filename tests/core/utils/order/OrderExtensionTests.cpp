/*
 * Checks that entries are ordered by the number they declare through IOrder, and that an entry
 * without one, or an absent entry, counts as 0. The first test compares pairs, the second sorts a
 * whole list and reads the keys back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/utils/IOrder.h"
#include "core/utils/OrderExtension.h"

namespace OrderTest {

using Orvik::Core::Utils::IOrder;
using Orvik::Core::Utils::OrderExtension;

// The virtual destructor makes the type polymorphic. Entry itself knows nothing of IOrder, so
// whether an entry declares an order can only be found out at run time.
class Entry {
public:
    virtual ~Entry() = default;
};
class Ordered : public Entry, public IOrder {
public:
    explicit Ordered(int order) : m_order(order) {}
    std::int32_t Order() const override { return m_order; }

private:
    int m_order;
};
class Plain : public Entry {};

TEST(OrderExtensionTest, SorterComparesDeclaredOrdersWithZeroForTheRest)
{
    auto loader = std::make_shared<Ordered>(-100);
    auto high = std::make_shared<Ordered>(3);
    auto zero = std::make_shared<Ordered>(0);
    auto plain = std::make_shared<Plain>();
    auto other = std::make_shared<Plain>();
    std::shared_ptr<Entry> absent;
    struct Case {
        std::shared_ptr<Entry> x, y;
        int expected;
    };
    for (const Case& c : {
             Case{loader, plain, -1},  // the loader sorts before entries without order
             Case{plain, loader, 1},
             Case{plain, other, 0},    // two values without IOrder
             Case{absent, absent, 0},  // two absent values
             Case{absent, high, -1},   // absent counts as 0
             Case{zero, plain, 0},     // order 0 equals no order
             Case{high, high, 0},
         }) {
        // The result is a sign and not a difference: -100 against 0 must give -1.
        EXPECT_EQ(OrderExtension::Sorter(c.x, c.y), c.expected);
    }
}

TEST(OrderExtensionTest, SortPutsListsInAscendingOrder)
{
    std::vector<std::shared_ptr<Entry>> entries{std::make_shared<Ordered>(3), std::make_shared<Plain>(),
                                                std::make_shared<Ordered>(-5), std::make_shared<Ordered>(-100)};
    OrderExtension::Sort(entries);
    std::vector<int> keys;
    // The plain entry reads as key 0, which puts it between -5 and 3.
    for (const auto& entry : entries) keys.push_back(OrderExtension::KeyOf(entry.get()));
    EXPECT_EQ(keys, (std::vector<int>{-100, -5, 0, 3}));
}

}  // namespace OrderTest
