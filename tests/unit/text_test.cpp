// Word splitting and value-to-text.
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the two helpers behind line parsing and number output: splitWords cuts a line at spaces,
// and toString writes floats as printf's %g would.
TEST(SplitWords, AWordCountsOnlyWhenASpaceFollows) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        V words;
    };
    // A word is stored only on reaching the space after it, so "a 0.1 0 7" loses its 7 and a final
    // newline vanishes likewise.
    const Case cases[] = {
        {"a 0.1 0 7 ", {"a", "0.1", "0", "7"}},
        {"a 0.1 0 7", {"a", "0.1", "0"}},
        {"a  b ", {"a", "b"}},
        {"# Idle 0.25 1 0 ", {}},
        {"x", {}},
        {"", {}},
        {"Idle 0.25 1 0 \n", {"Idle", "0.25", "1", "0"}},
        {"a\tb c ", {"a\tb", "c"}},  // tabs are ordinary characters
    };
    for (const Case& c : cases) EXPECT_EQ(splitWords(c.line), c.words) << '"' << c.line << '"';
}

TEST(ToString, WritesIntegersAndPrintfGStyleFloats) {
    EXPECT_EQ(toString(-42), "-42");
    EXPECT_EQ(toString(0), "0");
    EXPECT_EQ(toString(0.1), "0.1");
    EXPECT_EQ(toString(100000.0f), "100000");
    // With six significant digits, 1000000 is the first power of ten in exponent form.
    EXPECT_EQ(toString(1000000.0f), "1e+06");
    EXPECT_EQ(toString(60.0), "60");
    EXPECT_EQ(toString(0.5f), "0.5");
    EXPECT_EQ(toString(3.14159265), "3.14159");
    EXPECT_EQ(toString(1250000.0), "1.25e+06");
    EXPECT_EQ(toString(0.00001), "1e-05");
    EXPECT_EQ(toString(std::string("Inf.")), "Inf.");
}
