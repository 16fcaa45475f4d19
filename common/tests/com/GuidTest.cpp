// Identifiers: their text form and their sixteen bytes.
#include "com/Guid.h"
#include "com/Interfaces.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace com;

namespace {

TEST(Identifiers, TheTextFormReadsAndWritesTheSixteenBytes)
{
    const GUID guid = *guidFromText("{298D85C8-5090-4C77-A7D6-AC61B844BCAC}");
    EXPECT_EQ(guid.data1, 0x298D85C8u);
    EXPECT_EQ(guid.data2, 0x5090);
    EXPECT_EQ(guid.data3, 0x4C77);
    // The first three fields are stored with their least significant byte first, so 298D85C8
    // becomes C8 85 8D 29 and 5090 becomes 90 50, while the last eight bytes keep the order of the
    // text.
    EXPECT_EQ(guidBytes(guid).toHex().toUpper(), "C8858D299050774CA7D6AC61B844BCAC");
    EXPECT_EQ(guidToText(guid), "{298D85C8-5090-4C77-A7D6-AC61B844BCAC}");
    EXPECT_EQ(guidFromText("{298d85c8-5090-4c77-a7d6-ac61b844bcac}"), guid);
    EXPECT_EQ(guidFromBytes(guidBytes(guid)), guid);
    EXPECT_EQ(guidToText(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");

    // The texts break the form in one way at a time: no braces, a digit too few or too many, a
    // hyphen moved while the length stays 38, a letter past F, round brackets, a sign that a
    // number parser could accept, nothing at all.
    for (const char *bad : {"298D85C8-5090-4C77-A7D6-AC61B844BCAC", "{298D85C8-5090-4C77-A7D6-AC61B844BCA}",
                            "{298D85C8-5090-4C77-A7D6-AC61B844BCACD}", "{298D85C85090-4C77-A7D6-AC61B844BCAC-}",
                            "{298D85C8-5090-4C77-A7D6-AC61B844BCAG}", "(298D85C8-5090-4C77-A7D6-AC61B844BCAC)",
                            "{+98D85C8-5090-4C77-A7D6-AC61B844BCAC}", "",
                            // Digits of other scripts are no hexadecimal digits.
                            "{２98D85C8-5090-4C77-A7D6-AC61B844BCAC}",
                            "{٠٠٠٠٠٠٠٠-٠٠٠٠-٠٠٠٠-٠٠٠٠-٠٠٠٠٠٠٠٠٠٠٠٠}"})
        EXPECT_EQ(guidFromText(bad), std::nullopt) << bad;
    EXPECT_EQ(guidFromBytes(QByteArray(15, '\0')), std::nullopt);
}

} // namespace
