// The layouts' face names, as the installed Chinese faces stand in for them.
#include "forms/basics/Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace forms;

namespace {

TEST(Fonts, WindowsFaceNamesResolveToInstalledChineseFaces)
{
    EXPECT_TRUE(QFontInfo(toQFont(song(12))).family().startsWith(QStringLiteral("AR PL UMing")));
    EXPECT_TRUE(QFontInfo(toQFont(xinwei(12))).family().startsWith(QStringLiteral("AR PL UKai")));
    EXPECT_EQ(toQFont(song(10.5)).pixelSize(), 14);
    EXPECT_EQ(toQFont(song(14.25)).pixelSize(), 19);
}

} // namespace
