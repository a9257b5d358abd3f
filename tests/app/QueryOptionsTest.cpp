// The driving options read from a web address's query, as the web page gets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimOptions.h"

namespace {

// Only the program name is set; the other host fields keep their defaults.
SimOptions::HostCommandLine Page() {
    SimOptions::HostCommandLine host;
    host.program = "molehop-web";
    return host;
}

TEST(QueryOptionsTest, EachPairIsAnOptionWithItsValueDecoded) {
    using Arguments = std::vector<std::string>;
    struct Case {
        const char* query;
        Arguments arguments;
    };
    // Pairs are split before their values are decoded, so %26 becomes an ampersand inside the
    // value and starts no new pair. An empty pair is dropped, a name without "=" becomes a bare
    // flag, and "+" reads as a space.
    for (const Case& c : {
             Case{"", {}},
             Case{"?", {}},
             Case{"?autoplay=1&song=0&seed=1", {"--autoplay=1", "--song=0", "--seed=1"}},
             Case{"autoplay&&verbose", {"--autoplay", "--verbose"}},
             Case{"?scene=Game+Play%20theme%20Sea", {"--scene=Game Play theme Sea"}},
             Case{"?ads-script=a%3Db%26c", {"--ads-script=a=b&c"}},
             // Broken escapes stay as they were typed.
             Case{"?scene=100%&x=%zz%4", {"--scene=100%", "--x=%zz%4"}},
         }) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(SimOptions::ArgumentsOfQuery(c.query), c.arguments);
    }
}

TEST(QueryOptionsTest, TheQueryDrivesLikeTheCommandLine) {
    SimOptions options;
    // An empty result means carry on; a filled one tells the program to stop.
    ASSERT_FALSE(options.ReadQuery("?autoplay=1&song=3&seed=7&rounds=2&ads=nofill", Page()));
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.song, 3);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.rounds, 2);
    EXPECT_EQ(options.ads, "nofill");
    EXPECT_EQ(options.scene, "2") << "the bot plays the play scene unless another is named";

    SimOptions off;
    // Naming autoplay is not enough to turn it on: with the value 0 the scene also keeps its
    // default "0" instead of the bot's "2".
    ASSERT_FALSE(off.ReadQuery("?autoplay=0", Page()));
    EXPECT_FALSE(off.autoplay);
    EXPECT_EQ(off.scene, "0");

    SimOptions themed;
    ASSERT_FALSE(themed.ReadQuery("?autoplay=1&scene=Game+Play+theme+Sea", Page()));
    EXPECT_EQ(themed.scene, "Game Play theme Sea");
}

TEST(QueryOptionsTest, BadQueriesStopWithOneLineNamingTheOption) {
    // An unknown name, a word for a number, a negative seed, a value outside the accepted ones,
    // and a pair of options refused together.
    for (const char* query : {"?bogus=1", "?song=x", "?seed=-1", "?ads=sometimes", "?autoplay=1&input=f"}) {
        SCOPED_TRACE(query);
        SimOptions options;
        auto stop = options.ReadQuery(query, Page());
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->exitCode, 2);
        EXPECT_FALSE(stop->message.empty());
        EXPECT_EQ(stop->message.find('\n'), std::string::npos) << stop->message;
    }
}

}  // namespace
