/*
 * Checks channel ranges and universe numbers looked up from configuration text, including
 * universes that are empty or leave out their channel count.
 */
#include <gtest/gtest.h>

#include "core/BrevantUIHelpers.h"
#include "model/LibConfig.h"

// The universe lookups read a show configuration as the loader builds it.
TEST(UniverseLookup, ReadsTheShowConfiguration)
{
    LibConfig::Config config;
    ASSERT_TRUE(config.AddDataToConfig("dmx = {\n    universeCount = 3;\n"
                                       "    universes = ( { channels = 512; }, { channels = 0; }, { name = \"C\"; } );\n"
                                       "};\n"));
    int64_t first = 0, count = 0;
    BrevantUIHelpers::GetChannelsForUniverse(config, 3, first, count);
    // Universe 1 takes positions 0 to 511 and universe 2 none, so universe 3 starts at 512;
    // without a channels entry it gets 512.
    EXPECT_EQ(first, 512);
    EXPECT_EQ(count, 512);
    // Display numbers skip the empty universe, so 2 means the third entry.
    BrevantUIHelpers::GetChannelsForDisplayUniverse(config, 2, first, count);
    EXPECT_EQ(first, 512);
    EXPECT_EQ(count, 512);
    EXPECT_EQ(BrevantUIHelpers::UniverseNumberByIndex(config, 1), 1);
    EXPECT_EQ(BrevantUIHelpers::UniverseNumberByIndex(config, 2), 2);
    // Key paths ignore case, as everywhere in the configuration.
    LibConfig::Config shouty;
    ASSERT_TRUE(shouty.AddDataToConfig("DMX = { UniverseCount = 1; };"));
    BrevantUIHelpers::GetChannelsForUniverse(shouty, 1, first, count);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 512);
}
