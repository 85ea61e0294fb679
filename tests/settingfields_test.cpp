// The table of the settings' fields: one row for every field of the settings record, each
// with a name and a place of its own, so no format can leave a setting out or write two
// settings under one name.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "formats/settingfields.h"

namespace {

// Converts to anything, so that record{anything{}, ...} compiles with as many initialisers
// as the record has fields, or fewer, and not with one more.
struct anything {
    template <typename type>
    constexpr operator type() const
    {
        return type{};
    }
};

template <typename record, typename given, typename = void>
struct takes : std::false_type {
};

template <typename record, std::size_t... given>
struct takes<record, std::index_sequence<given...>,
             std::void_t<decltype(record{(static_cast<void>(given), anything{})...})>> : std::true_type {
};

template <typename record, std::size_t count = 0>
constexpr std::size_t fieldcount()
{
    if constexpr (takes<record, std::make_index_sequence<count + 1>>::value)
        return fieldcount<record, count + 1>();
    else
        return count;
}

TEST(SettingFields, EveryFieldOfTheSettingsHasOneRowOfItsOwn)
{
    EXPECT_EQ(std::size(settingfields), fieldcount<settingvalues>());
    std::set<std::string> names, reported;
    for (const settingfield& field : settingfields) {
        SCOPED_TRACE(field.name);
        EXPECT_TRUE(names.insert(field.name).second) << "two rows share a name";
        if (field.reportname != nullptr) {
            EXPECT_TRUE(reported.insert(field.reportname).second) << "two rows share a reported name";
        }
        for (const settingfield& other : settingfields) {
            if (&other != &field) {
                EXPECT_NE(other.member, field.member) << "two rows hold one setting: " << other.name;
            }
        }
        if (std::holds_alternative<bool settingvalues::*>(field.member) && field.reportname != nullptr) {
            ASSERT_NE(field.yes, nullptr);
            ASSERT_NE(field.no, nullptr);
        }
    }
}

}  // namespace
